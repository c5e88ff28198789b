// Unlit surfaces, particles and the interface: colour × main texture × vertex colour.
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 cirrus_Model;
uniform mat4 cirrus_ViewProj;
uniform vec4 _MainTex_ST;

out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = cirrus_Model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = cirrus_ViewProj * world;
}
