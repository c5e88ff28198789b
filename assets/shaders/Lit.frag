#include "Common.glsl"

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Emission;  // 0: lit only; 1: the albedo glows at full strength
uniform vec3 cirrus_SunDir;
uniform vec3 cirrus_SunColor;
uniform vec3 cirrus_Ambient;

out vec4 fragColor;

void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -cirrus_SunDir), 0.0) * SunShadow(v_shadowPos);
    vec3 light = cirrus_Ambient + cirrus_SunColor * sun;
    vec3 color = albedo.rgb * (light + vec3(_Emission));
    fragColor = vec4(ApplyFog(color, v_worldPos), albedo.a);
}
