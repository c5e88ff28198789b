#include "Common.glsl"

in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fog;  // 1: fades into the fog like lit surfaces; 0 (default): never fogged

out vec4 fragColor;

void main() {
    vec4 c = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 rgb = _Fog > 0.5 ? ApplyFog(c.rgb, v_worldPos) : c.rgb;
    fragColor = vec4(rgb, c.a);
}
