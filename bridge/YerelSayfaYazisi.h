#pragma once
// The one font stack of the program's own pages (splash, offline, security and recovery pages). Chromium
// gives form controls its own font instead of the page's, which falls back to a serif face on a desktop
// without the first names, so the rule names the controls too.

#include <QLatin1StringView>
#include <QString>

namespace nuvra {

inline constexpr QLatin1StringView kYerelSayfaYaziAilesi(
    "system-ui,-apple-system,\"Segoe UI\",Roboto,Ubuntu,\"Noto Sans\",\"DejaVu Sans\",Arial,sans-serif");

// "html,body,button,input,select,textarea{font-family:...}" for a page's <style>.
inline QString YerelSayfaYaziKurali() {
    return QLatin1StringView("html,body,button,input,select,textarea{font-family:") + kYerelSayfaYaziAilesi +
           QLatin1Char('}');
}

} // namespace nuvra
