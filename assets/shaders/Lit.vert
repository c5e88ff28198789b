// Lit surfaces: the sun's diffuse light with hard shadows, ambient, vertex colours, the main
// texture with tiling ("_MainTex_ST") and linear fog.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 cirrus_Model;
uniform mat4 cirrus_ViewProj;
uniform mat3 cirrus_NormalMatrix;
uniform mat4 cirrus_ShadowMatrix;
uniform vec4 _MainTex_ST;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;

void main() {
    vec4 world = cirrus_Model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = cirrus_NormalMatrix * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    v_shadowPos = cirrus_ShadowMatrix * world;
    gl_Position = cirrus_ViewProj * world;
}
