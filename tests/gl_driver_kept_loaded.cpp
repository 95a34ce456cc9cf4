// Test programs keep the GL driver loaded for their whole run. Mesa's EGL unloads the driver when
// its last display goes (SDL's offscreen windows take one each), and the memory the driver keeps
// for itself after its one-time set-up then has no owner the leak checker can see; the checker
// cannot name an unloaded module either, so no suppression can match it. Every other library is
// closed as usual.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void* handle)
{
    using CloseFunction = int (*)(void*);
    static const CloseFunction close = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && library->l_name &&
        std::strstr(library->l_name, "_dri.so"))
        return 0;
    return close(handle);
}
