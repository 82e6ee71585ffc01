/*
 * Hands all callers one session holder; threads racing on the first call still get the same one.
 */
#include "session/uMatrixGlobal.h"

namespace nuvra {

TMatrixGlobal& MatrixGlobal() {
    static TMatrixGlobal holder;
    return holder;
}

} // namespace nuvra
