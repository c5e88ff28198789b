in vec4 v_clip;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    vec2 screen = v_clip.xy / v_clip.w * 0.5 + 0.5;
    fragColor = vec4(_Color.rgb * texture(_MainTex, screen).rgb, 1.0);
}
