#pragma once
// One lazily made instance of a plain class, kept to the end of the process.

template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = new T();  // never released, like the process-long object it is
        return *instance;
    }

protected:
    Singleton() = default;

private:
    static inline T* instance = nullptr;
};
