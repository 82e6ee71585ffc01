/*
 * Builds the progress call as text: the number is written bare, and the status goes through
 * TekTirnakli, which supplies its quotes.
 */
#include "bridge/GuncellemeBetigi.h"

#include "base/JsKacis.h"

namespace nuvra {

QString GuncellemeProgressBetigi(int AProgress, const QString& AStatus) {
    return QStringLiteral(
               "try{if(typeof window.qzGuncellemeProgress===\"function\")window.qzGuncellemeProgress(") +
           QString::number(AProgress) + QLatin1Char(',') + TekTirnakli(AStatus, true) +
           QStringLiteral(");}catch(e){}");
}

} // namespace nuvra
