#pragma once
// The interface's built-in shapes, drawn in code so screens look clean without image
// files: "ui/White" (a plain square), "ui/RoundedRect" (96 px, 32 px corners, sliced),
// "ui/Circle" (128 px disc: dots, round buttons), "ui/Ring" (128 px, 12 px line) and
// "ui/Shadow" (a soft rounded shadow, sliced). White with alpha coverage, so an Image's
// colour tints them. Other names load "<asset root>/<name>.png" as a simple sprite.
#include <memory>
#include <string>

namespace engine {

struct Sprite;

class UiSprites {
public:
    // The sprite for a name, or null when neither built in nor a readable PNG.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    // Makes Sprite::Get use Make (done once, by the interface's frame hooks and tests).
    static void Install();
};

}  // namespace engine
