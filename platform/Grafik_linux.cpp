#include "platform/Grafik.h"

#include <dlfcn.h>

namespace nuvra::platform {

const QStringList& VarsayilanGlKutuphaneleri() {
    static const QStringList liste = {"libGL.so.1", "libEGL.so.1"};
    return liste;
}

bool GlKutuphanesiYuklenir(const QStringList& AKutuphaneler) {
    for (const QString& ad : AKutuphaneler) {
        if (void* h = ::dlopen(ad.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) {
            ::dlclose(h);
            return true;
        }
    }
    return false;
}

} // namespace nuvra::platform
