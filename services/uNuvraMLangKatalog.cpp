// The built-in Turkish catalogue of the language system. The program looks up the update texts; the rows
// with the product word are those the organisation's brand changes.

#include "services/uNuvraMLang.h"

namespace nuvra {

const QString& GomuluTurkceKatalog() {
    static const QString katalog = QString::fromUtf16(uR"json({
  "account.oidc_button_label": "NuvraM'a Kimlik ile giriş yap",
  "account.oidc_one_tap": "Tek dokunuşla NuvraM'a bağlan",
  "app.name": "NuvraM",
  "btn.cancel": "İptal",
  "btn.close": "Kapat",
  "btn.later": "Sonra",
  "btn.ok": "Tamam",
  "btn.update": "Güncelle",
  "error.network": "İnternet bağlantısı yok",
  "no_info": "Bilgi yok",
  "oidc.identity_title": "NuvraM Kimlik",
  "profile.logout_question": "NuvraM'dan çıkış yapmak istiyor musunuz?",
  "toast.copied": "Kopyalandı",
  "update.available": "Yeni sürüm mevcut: v%s",
  "update.checking": "Güncelleme kontrol ediliyor...",
  "update.complete": "Güncelleme tamamlandı! v%s yüklendi",
  "update.critical": "Kritik güncelleme: v%s",
  "update.downloaded": "Güncelleme indirildi!",
  "update.downloading": "Güncelleme indiriliyor...",
  "update.error": "Güncelleme hatası!",
  "update.from_menu": "Güncelleme menüden yapılabilir",
  "update.installing": "Güncelleme kuruluyor...",
  "update.latest": "En güncel sürüm: v%s",
  "update.mandatory": "Zorunlu güncelleme: v%s",
  "wait": "Lütfen bekleyin..."
})json");
    return katalog;
}

} // namespace nuvra
