// Shared by the fragment shaders: fog and the sun's shadow.
uniform vec3 cirrus_CameraPos;
uniform vec4 cirrus_Fog;  // start, end, on (1/0)
uniform vec3 cirrus_FogColor;
uniform highp sampler2DShadow cirrus_ShadowMap;
uniform vec4 cirrus_Shadow;  // on, strength, depth bias, texel size

vec3 ApplyFog(vec3 color, vec3 worldPos) {
    if (cirrus_Fog.z < 0.5) return color;
    float d = distance(worldPos, cirrus_CameraPos);
    float f = clamp((cirrus_Fog.y - d) / max(cirrus_Fog.y - cirrus_Fog.x, 0.001), 0.0, 1.0);
    return mix(cirrus_FogColor, color, f);
}

// 1 in full sun, 1 - strength in shadow. Outside the map everything is lit.
float SunShadow(vec4 shadowPos) {
    if (cirrus_Shadow.x < 0.5) return 1.0;
    vec3 p = shadowPos.xyz / shadowPos.w;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = texture(cirrus_ShadowMap, vec3(p.xy, p.z - cirrus_Shadow.z));
    return mix(1.0 - cirrus_Shadow.y, 1.0, lit);
}
