// Procedural sky: a three-colour gradient (zenith, horizon, depths below the floating
// track), soft clouds above and a sea of clouds below, a sun disk with glow, optional stars,
// and a horizon band that melts into the scene's fog so distant track fades into the sky.
// Every look is a recipe of the uniforms below (assets/skies/).
in vec2 v_ndc;

uniform mat4 cirrus_InvViewProj;
uniform vec3 cirrus_CameraPos;
uniform vec3 cirrus_SunDir;
uniform vec3 cirrus_FogColor;
uniform float cirrus_Time;

uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyBottom;
uniform vec4 _GlowColor;      // warm band just above the horizon; alpha = strength
uniform float _GlowHeight;    // its height in direction-y units (0.05 .. 0.4)
uniform float _Exponent;      // gradient falloff above the horizon (0.3 .. 1.5)
uniform vec4 _CloudColor;     // lit side of the clouds; alpha = opacity
uniform vec4 _CloudShade;     // shaded side
uniform float _CloudCover;    // 0 clear .. 1 overcast
uniform float _CloudScale;    // larger = smaller clouds
uniform float _CloudSoftness; // edge width, 0.05 crisp .. 0.5 misty
uniform float _CloudSpeed;    // drift, units per second
uniform float _CloudSea;      // 0..1: how much cloud fills the depths below
uniform vec4 _SunColor;       // alpha = disk strength
uniform float _SunSize;       // disk radius, degrees
uniform float _SunGlow;       // halo strength
uniform float _Stars;         // 0 none .. 1 bright starfield
uniform float _FogBlend;      // 0..1: horizon band takes the fog colour

out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Fbm(vec2 p) {
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * Noise(p);
        p = p * 2.03 + vec2(17.1, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}

// Cloud layer seen along dir, projected on a plane above (or below) the viewer.
vec4 Clouds(vec3 dir, float cover) {
    float h = abs(dir.y);
    vec2 uv = dir.xz / (h + 0.22) * _CloudScale + vec2(cirrus_Time * _CloudSpeed, 0.0);
    float n = Fbm(uv);
    float threshold = 1.0 - cover;
    float density = smoothstep(threshold - _CloudSoftness * 0.5, threshold + _CloudSoftness, n);
    // Thicker parts catch more light; the far layer thins out towards the horizon.
    float thick = smoothstep(threshold, threshold + 0.35, n);
    vec3 color = mix(_CloudShade.rgb, _CloudColor.rgb, thick);
    density *= smoothstep(0.0, 0.1, h) * _CloudColor.a;
    return vec4(color, density);
}

void main() {
    vec4 far = cirrus_InvViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - cirrus_CameraPos);
    float y = dir.y;

    vec3 color;
    if (y >= 0.0) {
        color = mix(_SkyHorizon.rgb, _SkyTop.rgb, pow(clamp(y, 0.0, 1.0), max(_Exponent, 0.05)));
        float glow = exp(-y / max(_GlowHeight, 0.01)) * _GlowColor.a;
        color = mix(color, _GlowColor.rgb, clamp(glow, 0.0, 1.0));
    } else {
        color = mix(_SkyHorizon.rgb, _SkyBottom.rgb, pow(clamp(-y, 0.0, 1.0), 0.6));
    }

    if (_Stars > 0.0 && y > 0.0) {
        vec2 cell = floor(dir.xz / (y + 0.35) * 90.0);
        float star = Hash(cell);
        float twinkle = 0.75 + 0.25 * sin(cirrus_Time * 2.0 + star * 40.0);
        color += vec3(step(1.0 - 0.012 * _Stars, star) * twinkle * smoothstep(0.05, 0.4, y));
    }

    vec3 toSun = -cirrus_SunDir;
    float cosSun = dot(dir, toSun);
    float disk = smoothstep(cos(radians(max(_SunSize, 0.1))), cos(radians(max(_SunSize, 0.1) * 0.8)), cosSun);
    float halo = pow(max(cosSun, 0.0), 24.0) * _SunGlow + pow(max(cosSun, 0.0), 4.0) * _SunGlow * 0.25;
    color += _SunColor.rgb * halo;

    vec4 clouds = y >= 0.0 ? Clouds(dir, _CloudCover) : Clouds(dir, _CloudCover * 0.6 + _CloudSea * 0.45);
    if (y < 0.0) clouds.a *= _CloudSea;
    color = mix(color, clouds.rgb + _SunColor.rgb * halo * 0.5, clouds.a);
    color = mix(color, _SunColor.rgb, disk * _SunColor.a * (1.0 - clouds.a) * step(0.0, y));

    float band = 1.0 - smoothstep(0.0, 0.12, abs(y));
    color = mix(color, cirrus_FogColor, band * _FogBlend);
    fragColor = vec4(color, 1.0);
}
