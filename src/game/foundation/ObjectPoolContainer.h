#pragma once
// One pooled item and whether it is handed out.

namespace com::quivo::game {

template <typename T>
class ObjectPoolContainer {
public:
    T item{};
    bool Used = false;

    void Consume() { Used = true; }
    void Release() { Used = false; }
    const T& Item() const { return item; }
};

}  // namespace com::quivo::game
