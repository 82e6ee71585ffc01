/*
 * Finds out whether hardware drawing can work on this machine, from a plain library load up to a
 * real OpenGL ES context. The full probe lists the render nodes with their kernel drivers, passes
 * over the unsuitable ones and hands the first one left to the context test, whose renderer name
 * gives the verdict. That test reaches GBM, EGL and GLES only through dlopen and dlsym, so a
 * missing library or function becomes a false answer. Probe results are not cached: each call
 * looks at the machine again.
 */
#include "platform/Grafik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <dlfcn.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fcntl.h>
#include <unistd.h>

namespace nuvra::platform {

const QStringList& VarsayilanGlKutuphaneleri() {
    static const QStringList liste = {"libGL.so.1", "libEGL.so.1"};
    return liste;
}

bool GlKutuphanesiYuklenir(const QStringList& AKutuphaneler) {
    for (const QString& ad : AKutuphaneler) {
        // RTLD_NOW resolves the undefined functions during the load, so a library that is present
        // but cannot be linked counts as not loading and the next name is tried.
        if (void* h = ::dlopen(ad.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) {
            ::dlclose(h);
            return true;
        }
    }
    return false;
}

QList<TGrafikAdaptoru> GrafikAdaptorleri() {
    QList<TGrafikAdaptoru> liste;
    const QDir dri(QStringLiteral("/dev/dri"));
    // Device nodes are not regular files, so QDir::System is needed to list them. The name order
    // matters later, because the first suitable adapter decides.
    for (const QString& ad :
         dri.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files, QDir::Name)) {
        TGrafikAdaptoru a;
        a.Dugum = dri.filePath(ad);
        // The driver entry is a symbolic link whose last path part is the driver's name: a target
        // ending in "/drivers/i915" gives "i915". Without a link the name stays empty, and the
        // selection skips such an adapter.
        const QString surucu =
            QFileInfo(QStringLiteral("/sys/class/drm/") + ad + QStringLiteral("/device/driver"))
                .symLinkTarget();
        a.Surucu = surucu.isEmpty() ? QString() : QFileInfo(surucu).fileName();
        const int fd = ::open(QFile::encodeName(a.Dugum).constData(), O_RDWR | O_CLOEXEC);
        a.Acilir = fd >= 0;
        if (fd >= 0)
            ::close(fd);
        liste << a;
    }
    return liste;
}

bool YazilimSurucusuMu(const QString& ASurucu) {
    return ASurucu == QLatin1String("vgem") || ASurucu == QLatin1String("vkms");
}

bool YazilimCiziciMi(const QString& ARenderer) {
    // Matching a part of the name is needed because drivers add details to it: "llvmpipe (LLVM
    // ...)" must still count as software.
    for (const char* ad : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (ARenderer.contains(QLatin1String(ad), Qt::CaseInsensitive))
            return true;
    return false;
}

bool KullanilabilirAdaptorVar(const QList<TGrafikAdaptoru>& AAdaptorler,
                              const std::function<bool(const TGrafikAdaptoru&)>& AGlBaglami) {
    for (const TGrafikAdaptoru& a : AAdaptorler) {
        if (!a.Acilir || a.Surucu.isEmpty() || YazilimSurucusuMu(a.Surucu))
            continue;
        // Returns on the first suitable adapter, whatever the answer. With vgem, i915 and amdgpu,
        // all of which open, vgem is skipped, i915 is tested and amdgpu is never asked. An empty
        // function gives false.
        return AGlBaglami && AGlBaglami(a);
    }
    return false;
}

namespace {

// A library loaded for the length of the probe.
class TKutuphane {
public:
    // A failed load leaves a null handle; Islev then returns null, so callers need to check only
    // the functions they asked for.
    explicit TKutuphane(const char* AAd) : FTutamac(::dlopen(AAd, RTLD_NOW | RTLD_LOCAL)) {}
    ~TKutuphane() {
        if (FTutamac)
            ::dlclose(FTutamac);
    }
    // A copy would close the same handle a second time.
    TKutuphane(const TKutuphane&) = delete;
    TKutuphane& operator=(const TKutuphane&) = delete;
    template <typename T> T Islev(const char* AAd) const {
        return FTutamac ? reinterpret_cast<T>(::dlsym(FTutamac, AAd)) : nullptr;
    }

private:
    void* FTutamac;
};

constexpr unsigned kGlRenderer = 0x1F01;

} // namespace

bool DonanimGlBaglamiKurulur(const TGrafikAdaptoru& AAdaptor) {
    using TGbmYap = void* (*)(int);
    using TGbmBirak = void (*)(void*);
    using TEkran = EGLDisplay (*)(EGLenum, void*, const EGLAttrib*);
    using TBaslat = EGLBoolean (*)(EGLDisplay, EGLint*, EGLint*);
    using TBitir = EGLBoolean (*)(EGLDisplay);
    using TApi = EGLBoolean (*)(EGLenum);
    using TBaglamYap = EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*);
    using TBaglamBirak = EGLBoolean (*)(EGLDisplay, EGLContext);
    using TGecerli = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLSurface, EGLContext);
    using TMetin = const unsigned char* (*)(unsigned);

    // These three live until the function returns, so the code behind the pointers stays loaded
    // through the clean-up calls below.
    const TKutuphane gbm("libgbm.so.1");
    const TKutuphane egl("libEGL.so.1");
    const TKutuphane gles("libGLESv2.so.2");
    const auto gbmYap = gbm.Islev<TGbmYap>("gbm_create_device");
    const auto gbmBirak = gbm.Islev<TGbmBirak>("gbm_device_destroy");
    const auto ekranAl = egl.Islev<TEkran>("eglGetPlatformDisplay");
    const auto baslat = egl.Islev<TBaslat>("eglInitialize");
    const auto bitir = egl.Islev<TBitir>("eglTerminate");
    const auto api = egl.Islev<TApi>("eglBindAPI");
    const auto baglamYap = egl.Islev<TBaglamYap>("eglCreateContext");
    const auto baglamBirak = egl.Islev<TBaglamBirak>("eglDestroyContext");
    const auto gecerli = egl.Islev<TGecerli>("eglMakeCurrent");
    const auto metin = gles.Islev<TMetin>("glGetString");
    if (!gbmYap || !gbmBirak || !ekranAl || !baslat || !bitir || !api || !baglamYap || !baglamBirak ||
        !gecerli || !metin)
        return false;

    const int fd = ::open(QFile::encodeName(AAdaptor.Dugum).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool donanim = false;
    if (void* aygit = gbmYap(fd)) {
        // The display is built on the GBM device, and that on fd, so they are released in the
        // opposite order: context, display, device, descriptor.
        EGLDisplay ekran = ekranAl(EGL_PLATFORM_GBM_KHR, aygit, nullptr);
        EGLint ana = 0, alt = 0;
        if (ekran != EGL_NO_DISPLAY && baslat(ekran, &ana, &alt)) {
            const EGLint ozellikler[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
            EGLContext baglam = EGL_NO_CONTEXT;
            // eglCreateContext makes a context for the API bound at that moment, so ES must be
            // bound first. No config is chosen, since nothing is drawn; a display that refuses
            // this leaves the result false.
            if (api(EGL_OPENGL_ES_API))
                baglam = baglamYap(ekran, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ozellikler);
            if (baglam != EGL_NO_CONTEXT) {
                // glGetString needs a current context but no surface, so none is made.
                if (gecerli(ekran, EGL_NO_SURFACE, EGL_NO_SURFACE, baglam)) {
                    const unsigned char* ad = metin(kGlRenderer);
                    donanim = ad && !YazilimCiziciMi(QString::fromLatin1(reinterpret_cast<const char*>(ad)));
                    // A context that is still current is only marked for deletion by
                    // eglDestroyContext, so it is released first.
                    gecerli(ekran, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                }
                baglamBirak(ekran, baglam);
            }
            bitir(ekran);
        }
        gbmBirak(aygit);
    }
    ::close(fd);
    return donanim;
}

bool DonanimGrafikAdaptoruVar() {
    // Building the lists and strings may throw; here that becomes "no adapter", which keeps the
    // promise in the header.
    try {
        return KullanilabilirAdaptorVar(GrafikAdaptorleri(), DonanimGlBaglamiKurulur);
    } catch (...) {
        return false;
    }
}

bool DizgecPencereleriYerlestirir() {
    // The prefix also covers variants such as "wayland-egl". An X11 client under a Wayland
    // compositor has the platform name "xcb" and gets false.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace nuvra::platform
