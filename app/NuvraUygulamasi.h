#pragma once
// The program's application object. Its notify catches what escapes an event handler, so that no exception
// unwinds through Qt's event loop (which Qt does not support): the exception goes to the application's
// exception event (TGlobalExceptionHandler installs itself there), or, without one, becomes one log line.
// Either way the event counts as not handled and the event loop runs on.
//
// Thread rules: notify runs on every thread that delivers events; the exception event is called on that
// thread (the policy queues what is not the main thread's). SetIstisnaOlayi from any thread.

#include <QApplication>

#include <exception>
#include <functional>
#include <mutex>

namespace nuvra {

class TNuvraUygulamasi : public QApplication {
    Q_OBJECT
public:
    using TIstisnaOlayi = std::function<void(QObject* ASender, std::exception_ptr AHata)>;

    TNuvraUygulamasi(int& argc, char** argv);
    // The running application object when it is a TNuvraUygulamasi, else null.
    static TNuvraUygulamasi* Nesne();

    // An empty function removes the event.
    void SetIstisnaOlayi(TIstisnaOlayi AOlay);

    bool notify(QObject* AAlici, QEvent* AOlay) override;

private:
    void IstisnaKacti(QObject* AAlici, std::exception_ptr AHata) noexcept;

    mutable std::mutex FKilit;
    TIstisnaOlayi FIstisnaOlayi;
};

} // namespace nuvra
