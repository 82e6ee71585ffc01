/*
 * Chooses the runtime folder by building a list of candidate paths in fixed order and taking the
 * first that contains the marker file. The registry text is read and expanded in a separate step,
 * through an environment lookup passed in as a function; the search takes its texts from the input
 * struct and itself touches nothing but the file system.
 */
#include "engines/CefCalismaZamani.h"

#include "platform/Kayit.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace nuvra {

namespace {
// MAX_PATH: the buffer the expansion has always been written into.
constexpr qsizetype kEnUzunYol = 260;
} // namespace

TOrtamSorgusu SurecOrtami() {
    return [](const QString& AAd) -> std::optional<QString> {
        const char* deger = std::getenv(AAd.toLocal8Bit().constData());
        if (!deger)
            return std::nullopt;
        return QString::fromLocal8Bit(deger);
    };
}

QString OrtamlaGenislet(const QString& AMetin, const TOrtamSorgusu& AOrtam) {
    QString sonuc;
    qsizetype i = 0;
    while (i < AMetin.size()) {
        const qsizetype bas = AMetin.indexOf(QLatin1Char('%'), i);
        if (bas < 0) {
            sonuc += AMetin.mid(i);
            break;
        }
        sonuc += AMetin.mid(i, bas - i);
        const qsizetype son = AMetin.indexOf(QLatin1Char('%'), bas + 1);
        if (son < 0) {
            sonuc += AMetin.mid(bas);
            break;
        }
        const QString ad = AMetin.mid(bas + 1, son - bas - 1);
        const std::optional<QString> deger = ad.isEmpty() ? std::nullopt : AOrtam(ad);
        if (deger) {
            // The scan resumes in AMetin after the closing "%", so a "%" inside the value is not
            // expanded again.
            sonuc += *deger;
            i = son + 1;
        } else {
            // Unknown: the opening "%" and the name stay; the closing "%" may open the next name.
            sonuc += AMetin.mid(bas, son - bas);
            // With A=1 and B unset, "%B%A%" first yields "%B", then reads "%A%" from the shared
            // "%", giving "%B1". The scan still advances, as son lies beyond bas.
            i = son;
        }
    }
    // The 1 counts the terminator, so at most 259 characters pass.
    return sonuc.size() + 1 <= kEnUzunYol ? sonuc : AMetin;
}

QString KayittakiCalismaZamani(const TOrtamSorgusu& AOrtam) {
    try {
        const platform::TKayitDegeri d = platform::Kayit().Oku(platform::TKayitKoku::YerelMakine,
                                                               QString::fromLatin1(kCalismaZamaniAnahtari),
                                                               QString::fromLatin1(kCalismaZamaniDegeri));
        if (d.Kod != platform::kKayitBasarili || d.Tur != platform::TKayitTuru::Metin)
            return {};
        QString yol = d.Metin;
        if (yol.contains(QLatin1Char('%')))
            yol = OrtamlaGenislet(yol, AOrtam);
        // Trimmed after the expansion, so blanks at the ends of a substituted value go as well.
        return yol.trimmed();
    } catch (...) {
        return {};
    }
}

QStringList CalismaZamaniAdaylari(const TCalismaZamaniGirdisi& AGirdi) {
    const QString program = SonEgikCizgiyle(AGirdi.ProgramKlasoru.trimmed());
    // Without a program folder the last two candidates have nothing to stand on.
    const QString yanindaki = program.isEmpty() ? QString() : program + QStringLiteral("cef");
    // cleanPath folds the ".." in the text without following links: "/opt/nuvra/" gives
    // "/opt/cef".
    const QString ustundeki = program.isEmpty()
                                  ? QString()
                                  : QDir::cleanPath(QDir(program).absoluteFilePath(QStringLiteral("../cef")));
    return {AGirdi.Ortam.trimmed(), AGirdi.Kayit.trimmed(), AGirdi.IniKlasor.trimmed(), yanindaki, ustundeki};
}

TCalismaZamaniSonucu CalismaZamaniBul(const TMotorAyarlari& AAyarlar, const TCalismaZamaniGirdisi& AGirdi,
                                      const QString& AIsaretDosyasi) {
    TCalismaZamaniSonucu s;
    // Decided before any candidate is looked at, so Neden tells a disabled engine from a runtime
    // that was not found.
    if (AAyarlar.CefYasak()) {
        s.Neden = QString::fromLatin1(kCefKapaliMetni);
        return s;
    }
    for (const QString& aday : CalismaZamaniAdaylari(AGirdi)) {
        // An empty folder would leave the bare marker name, which would be looked up in the
        // working directory.
        if (aday.isEmpty())
            continue;
        const QString klasor = SonEgikCizgiyle(aday);
        if (QFileInfo(klasor + AIsaretDosyasi).isFile()) {
            s.Klasor = klasor;
            return s;
        }
    }
    s.Neden = QString::fromLatin1(kCalismaZamaniYokMetni);
    return s;
}

QString SonEgikCizgiyle(const QString& AKlasor) {
    if (AKlasor.isEmpty())
        return {};
    QString k = AKlasor;
    // Shortens only the run at the end: "/opt/cef//" becomes "/opt/cef/", while "//" becomes "/"
    // and the root keeps its slash.
    while (k.size() > 1 && k.endsWith(QStringLiteral("//")))
        k.chop(1);
    return k.endsWith(QLatin1Char('/')) ? k : k + QLatin1Char('/');
}

} // namespace nuvra
