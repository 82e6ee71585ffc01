// The hook on every C++ throw: this program's own __cxa_throw, which the dynamic loader prefers to the C++
// run time's for every module of the process. It notes the throw in the diagnostics log (when they are
// on) and hands over to the run time's own. Kept apart from <cxxabi.h>, whose declaration of the same
// function differs in its attributes.
#include <dlfcn.h>
#include <typeinfo>

namespace nuvra::platform::tani {
void FirlatmaYaz(void* ANesne, const std::type_info* ATur, void* AYer, void* AYigin);
} // namespace nuvra::platform::tani

namespace {

using TFirlat = void (*)(void*, std::type_info*, void (*)(void*));

TFirlat GercekFirlatma() {
    static const TFirlat gercek = reinterpret_cast<TFirlat>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    return gercek;
}

} // namespace

extern "C" [[noreturn]] void __cxa_throw(void* ANesne, std::type_info* ATur, void (*AYikici)(void*)) {
    nuvra::platform::tani::FirlatmaYaz(ANesne, ATur, __builtin_return_address(0), __builtin_frame_address(0));
    GercekFirlatma()(ANesne, ATur, AYikici);
    __builtin_trap();
}
