/*
 * Turns update outcomes, offers and download statuses into what the user reads, and into the
 * scripts that keep the pages in step. Nothing is kept between calls: each function builds its
 * result from its arguments, and the language system supplies the toast texts for offers, statuses
 * and postponing, while check results and dialog texts are written out here. TGuncellemeSunumu
 * calls these functions and passes the results to the toasts, the card, the dialogs and the pages.
 * Text placed in a script goes through an escaping helper first, so a quote in a version or status
 * cannot end the literal early.
 */
#include "update/GuncellemeMetinleri.h"

#include "base/JsKacis.h"
#include "services/uNuvraMLang.h"

using namespace Qt::Literals::StringLiterals;

namespace nuvra {

namespace {
const QString kSatir = u"\r\n"_s;
}

// AAyrinti goes into the text as it comes, so its meaning depends on ASonuc: "503" with HttpHatasi
// gives "(HTTP 503)" in both the toast and the card text. ZatenSuruyor and Istisna carry no toast
// and speak through the card alone. Guncel is the one outcome that sets the flag for the card's
// "up to date" colour.
TSonucGorunumu KontrolSonucuGorunumu(TKontrolSonucu ASonuc, const QString& AAyrinti) {
    switch (ASonuc) {
    case TKontrolSonucu::ZatenSuruyor:
        return {std::nullopt,
                {},
                false,
                u"Güncelleme kontrolü zaten sürüyor.\r\nLütfen birkaç saniye sonra tekrar dene."_s};
    case TKontrolSonucu::Ulasilamadi:
        return {TToastType::ttWarning, u"⚠️ Güncelleme sunucusuna ulaşılamadı"_s, false,
                u"Güncelleme sunucusuna ulaşılamadı.\r\nİnternet bağlantını kontrol edip tekrar dene."_s};
    case TKontrolSonucu::HttpHatasi:
        return {TToastType::ttWarning, u"⚠️ Sunucu yanıt vermedi (HTTP "_s + AAyrinti + u")"_s, false,
                u"Güncelleme sunucusuna bağlanılamadı (HTTP "_s + AAyrinti + u")."_s + kSatir +
                    u"İnternet bağlantını kontrol edip tekrar dene."_s};
    case TKontrolSonucu::Islenemedi:
        return {TToastType::ttWarning, u"⚠️ Güncelleme bilgileri işlenemedi"_s, false,
                u"Güncelleme kontrolü başarısız.\r\nSunucu yanıtı işlenemedi. Lütfen tekrar dene."_s};
    case TKontrolSonucu::Istisna:
        return {std::nullopt, {}, false, u"Güncelleme kontrol edilemedi.\r\n"_s + AAyrinti};
    case TKontrolSonucu::Guncel:
        return {TToastType::ttInfo, u"✅ NuvraM güncel: v"_s + AAyrinti, true,
                u"✓ Nuvra güncel sürümde.\r\nMevcut sürüm: v"_s + AAyrinti + kSatir +
                    u"Daha yeni sürüm bulunmadı."_s};
    }
    // Reached only by a value outside the enum: no toast, and an empty card text, for which the
    // card falls back to its built-in text.
    return {};
}

// Replaces every "%s" in the text; a text without the mark comes back unchanged and the version is
// then not shown.
QString SurumluMetin(const QString& AAnahtar, const QString& ASurum) {
    QString metin = LangText(AAnahtar);
    metin.replace(u"%s"_s, ASurum);
    return metin;
}

// Critical is tested first, so an offer that is both critical and forced gets the critical text.
TToastIstegi TeklifToastu(const TGuncellemeTeklifi& ATeklif) {
    if (ATeklif.IsCritical)
        return {TToastType::ttWarning, u"⚠️ "_s + SurumluMetin(u"update.critical"_s, ATeklif.YeniSurum)};
    if (ATeklif.IsForced)
        return {TToastType::ttWarning, u"🚨 "_s + SurumluMetin(u"update.mandatory"_s, ATeklif.YeniSurum)};
    return {TToastType::ttInfo, u"🆕 "_s + SurumluMetin(u"update.available"_s, ATeklif.YeniSurum)};
}

QString ZorunluDiyalogMetni(const TGuncellemeTeklifi& ATeklif) {
    QString s = u"🚨 ZORUNLU GÜNCELLEME\r\n\r\nYeni sürüm: v"_s + ATeklif.YeniSurum + kSatir +
                u"Mevcut sürüm: v"_s + ATeklif.MevcutSurum + kSatir + kSatir;
    // An offer that is critical but not forced also ends in this dialog, so the mandatory wording
    // above stands for both and this line is the only difference.
    if (ATeklif.IsCritical)
        s += u"⚠️ Bu güncelleme KRİTİK güvenlik düzeltmeleri içermektedir!\r\n\r\n"_s;
    s += u"Uygulama güncellenmeden kullanılamaz."_s + kSatir + u"Lütfen \"Güncelle\" butonuna basın."_s;
    return s;
}

QString SecmeliDiyalogMetni(const TGuncellemeTeklifi& ATeklif) {
    QString s = u"🆕 Yeni Güncelleme Mevcut!\r\n\r\nYeni sürüm: v"_s + ATeklif.YeniSurum + kSatir +
                u"Mevcut sürüm: v"_s + ATeklif.MevcutSurum + kSatir + kSatir;
    // Without notes the heading goes too, and the question follows the versions after one blank
    // line.
    if (!ATeklif.Notlar.isEmpty())
        s += u"Değişiklikler:\r\n"_s + ATeklif.Notlar + kSatir + kSatir;
    s += u"Şimdi güncellemek ister misiniz?"_s;
    return s;
}

TToastIstegi ErtelemeToastu() {
    return {TToastType::ttInfo, u"📝 "_s + LangText(u"update.from_menu"_s)};
}

// AYeniSurum matters for Kuruldu alone; the other statuses ignore it.
TToastIstegi DurumToastu(TIndirmeDurumu ADurum, const QString& AYeniSurum) {
    switch (ADurum) {
    case TIndirmeDurumu::Indiriliyor:
        return {TToastType::ttLoading, u"⬇️ "_s + LangText(u"update.downloading"_s)};
    case TIndirmeDurumu::Indirildi:
        return {TToastType::ttSuccess, u"✅ "_s + LangText(u"update.downloaded"_s)};
    case TIndirmeDurumu::Kuruluyor:
        return {TToastType::ttLoading, u"📦 "_s + LangText(u"update.installing"_s)};
    case TIndirmeDurumu::Kuruldu:
        return {TToastType::ttSuccess, u"🎉 "_s + SurumluMetin(u"update.complete"_s, AYeniSurum)};
    case TIndirmeDurumu::Hata:
        return {TToastType::ttError, u"❌ "_s + LangText(u"update.error"_s)};
    }
    return {};
}

// The escaped version is inserted bare in three places, so JsonMetinAscii has to bring the quotes
// itself. The window variable is set before _surumGuncelle runs, so that function can already read
// the new value. Storage has a try of its own: when localStorage throws, the version display is
// still refreshed.
QString GuncelSurumBetigi(const QString& ASurum) {
    const QString s = JsonMetinAscii(ASurum);
    return u"try { var _ov = document.getElementById(\"apk-guncelle-overlay\"); if(_ov) _ov.remove(); "
           u"window.qzApkSurum = "_s +
           s + u"; try { localStorage.setItem(\"nuvra_apk_surum\", "_s + s +
           u"); } catch(_){} if(typeof _surumGuncelle === \"function\") _surumGuncelle(); "
           u"console.log(\"[OT393e] guncel surum JS yazildi: \" + "_s +
           s + u"); } catch(_){}"_s;
}

// AYuzde is written as given, without clamping; 42 yields a call that starts with
// apkProgressGuncelle(42, and a page without that function does nothing.
QString ApkProgressBetigi(int AYuzde, const QString& ADurum) {
    // A line break would end the single-quoted literal, so it becomes a blank here too.
    return u"if(typeof window.apkProgressGuncelle===\"function\") window.apkProgressGuncelle("_s +
           QString::number(AYuzde) + u", "_s + TekTirnakli(ADurum, true) + u");"_s;
}

QString HataOverlayBetigi() {
    return u"try { var _ov = document.getElementById(\"apk-guncelle-overlay\"); if(_ov) _ov.remove(); "
           u"console.log(\"[OT290.11h] apk-progress modal kapatildi (hata)\"); } catch(_){}"_s;
}

// The page function takes URL, new version, current version. All three are strings, so a swapped
// pair would compile and show the wrong versions.
QString WebModalBetigi(const QString& AUrl, const QString& AYeniSurum, const QString& AMevcutSurum) {
    return u"try{ if(typeof window.apkGuncelleModalAc==='function'){ window.apkGuncelleModalAc("_s +
           TekTirnakli(AUrl, true) + u","_s + TekTirnakli(AYeniSurum, true) + u","_s +
           TekTirnakli(AMevcutSurum, true) + u"); } }catch(e){}"_s;
}

// Prefers the page's direct check and falls back to its general action runner; a page with neither
// stays silent.
QString MenuWebKontrolBetigi() {
    return u"try{ if(window.nuvraWebGuncellemeKontrol){ window.nuvraWebGuncellemeKontrol(); } else "
           u"if(window._aksiyonCalistir){ window._aksiyonCalistir(\"apk-guncelle\"); } }catch(e){}"_s;
}

} // namespace nuvra
