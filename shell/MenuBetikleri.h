#pragma once
// The scripts the native menu runs in the home page. The page decides whether the user is signed in and
// what an action does; these only call its functions when it has them.

#include <QString>

namespace nuvra {

// Calls window._aksiyonCalistir(AAksiyon) when it is a function; otherwise shows ALoginUyari through
// window.qzToast, else window.qzAlert, else the bridge object's bildirim and the browser's alert box. A
// script error goes to the bridge object's log as "[OT500e]" followed by the error.
QString WebAksiyonBetigi(const QString& AAksiyon, const QString& ALoginUyari);
// window.cikis(), else window._aksiyonCalistir("cikis"), else the sign-in keys removed from local storage
// and the page sent to its own host's sign-out address (reloaded when that fails); any other error reloads.
QString CikisBetigi();
// window.nuvraWebGuncellemeKontrol(), else window._aksiyonCalistir("apk-guncelle"); errors ignored.
QString WebGuncellemeBetigi();

} // namespace nuvra
