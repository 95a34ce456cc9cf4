#pragma once
// An object a process-wide state struct makes on first need and destroys when the process exits,
// at the point a function-local static made at the same moment would be destroyed: statics made
// after it are gone first, those made before it after. For objects whose destructors must run
// (threads to join, a device to close) while the struct that holds them is never destroyed or is
// destroyed at another time.
#include <cstdlib>
#include <memory>
#include <mutex>

template <class T>
struct ProcessOwned {
    std::once_flag made;
    // Deleted by the function chosen where it was made, so a holder may name T without its definition.
    std::unique_ptr<T, void (*)(T*)> object{nullptr, nullptr};
};

// The object, made by `make` (returning std::unique_ptr<T>) on the first call from any thread;
// `release` (reaching the same ProcessOwned and resetting it) is registered to run at exit then.
template <class T, class Make>
T& ProcessOwned_Get(ProcessOwned<T>& owned, Make make, void (*release)())
{
    std::call_once(owned.made, [&] {
        std::unique_ptr<T> made = make();
        owned.object = std::unique_ptr<T, void (*)(T*)>(made.release(), [](T* object) { delete object; });
        std::atexit(release);
    });
    return *owned.object;
}
