/*
 * Builds the opening of a local HTML page as one string and stops inside the open style element,
 * which the caller has to close.
 */
#include "health/YerelSayfaStili.h"

#include "bridge/YerelSayfaYazisi.h"

namespace nuvra {

QString YerelSayfaBasi(int AAciklamaAltBoslukPx) {
    // Both values go in with one arg call, so a percent sign inside the inserted font rule is not
    // taken for a placeholder. The "100%" in the rules stays as it is because no digit follows the
    // sign.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"UTF-8\">"
               "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1,maximum-scale=1\">"
               "<style>"
               "html,body{margin:0;height:100%;background:#0a0a0a;color:#fff;"
               "display:flex;align-items:center;justify-content:center}%2"
               ".kutu{text-align:center;padding:28px;max-width:340px}"
               ".logo{font-size:46px;font-weight:900;letter-spacing:-2px;color:#E30A17;margin-bottom:18px}"
               ".ikon{font-size:54px;margin-bottom:14px}"
               ".bas{font-size:19px;font-weight:bold;margin-bottom:8px}"
               ".aciklama{font-size:13px;color:#9aa0a6;line-height:1.6;margin-bottom:%1px}"
               ".btn{display:block;width:100%;padding:14px;border:none;border-radius:12px;font-size:15px;"
               "font-weight:bold;cursor:pointer;margin-bottom:10px;box-sizing:border-box}"
               ".btn-al{background:#E30A17;color:#fff}")
        .arg(QString::number(AAciklamaAltBoslukPx), YerelSayfaYaziKurali());
}

} // namespace nuvra
