#pragma once
// Downloads that pages start (an attachment link, <a download>, a file the server sends as one), as the
// shell sees them: both engines' profiles hand every download request to the one handler the shell installs.
// Without a handler a download is refused with one log line (the engine's default would drop it silently).
//
// Thread rules: main thread. The handler is called while the engine offers the download: it must call
// Kabul (or nothing, which refuses it) before it returns. The object lives as long as someone holds it; it
// forgets the engine's request once the request is gone.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace nuvra {

enum class TIndirmeSonu { Tamam, Iptal, Hata };

class TSayfaIndirmesi : public std::enable_shared_from_this<TSayfaIndirmesi> {
public:
    explicit TSayfaIndirmesi(QWebEngineDownloadRequest* AIstek);
    TSayfaIndirmesi(const TSayfaIndirmesi&) = delete;
    TSayfaIndirmesi& operator=(const TSayfaIndirmesi&) = delete;

    QString Url() const { return FUrl; }
    // The file name the page or the server suggests, as the engine made it (not yet safe to use).
    QString OnerilenAd() const { return FOnerilenAd; }
    // The document the view showed when the download started; empty when the engine does not tell.
    QString SayfaUrl() const { return FSayfaUrl; }

    // Starts the download into AKlasor/AAd (only while the handler runs).
    void Kabul(const QString& AKlasor, const QString& AAd);
    void Duraklat();
    void Surdur();
    void Iptal();

    // Progress (bytes received, total or -1 when unknown) and the end, each raised on the main thread.
    std::function<void(std::int64_t AAlinan, std::int64_t AToplam)> OnIlerleme;
    std::function<void(TIndirmeSonu ASon, const QString& AHata)> OnBitti;

private:
    void DurumDegisti();
    QPointer<QWebEngineDownloadRequest> FIstek;
    QString FUrl, FOnerilenAd, FSayfaUrl;
    bool FBitti = false;
};

using TSayfaIndirmeIsleyicisi = std::function<void(std::shared_ptr<TSayfaIndirmesi>)>;
// Installs (or, with an empty one, removes) the handler of every page download.
void SayfaIndirmeIsleyicisiAyarla(TSayfaIndirmeIsleyicisi AIsleyici);
// Hands the downloads of AProfil to the handler (both engines' profiles, when they are made).
void IndirmeleriBagla(QWebEngineProfile* AProfil, const QString& ALogOneki);

} // namespace nuvra
