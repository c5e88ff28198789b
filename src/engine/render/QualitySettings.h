#pragma once
// Device-facing render settings the quality presets choose: whether the sun casts shadows,
// how far from the camera, and how sharp the map is. Read by the scene renderer each frame.
namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
// Shadow map sizes: Low 1024, Medium 2048, High 2048, VeryHigh 4096 texels square.
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowProjection { CloseFit = 0, StableFit = 1 };

struct QualitySettings {
    static inline ShadowQuality shadows = ShadowQuality::HardOnly;
    // World units from the camera within which shadows are drawn.
    static inline float shadowDistance = 30.0f;
    static inline ShadowResolution shadowResolution = ShadowResolution::Low;
    static inline ShadowProjection shadowProjection = ShadowProjection::StableFit;
    // Multisampling of the screen (0 = off); the offscreen path ignores it.
    static inline int antiAliasing = 0;
    // 0: no wait for the display; 1 (default): every vertical blank; -1: adaptive where
    // supported. Applied to the window at the next present.
    static inline int vSyncCount = 1;

    static int shadowMapSize();
    static void Reset();
};

}  // namespace engine
