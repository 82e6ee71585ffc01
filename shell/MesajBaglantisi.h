#pragma once
// The messaging links the program answers ("nuvram://oda/<room id>", the scheme of base/UygulamaKimligi.h),
// as they come on the command line. Pure logic.

#include <QString>
#include <QStringList>

namespace nuvra {

struct TMesajBaglantisi {
    bool Gecerli = false;
    QString Oda;   // the room id ("!abc:m.example.com"), when valid
    QString Neden; // why it was refused, for the log
};

// Reads one link: the scheme (any case), the kind "oda" and one percent-encoded room id of the Matrix form
// "!localpart:server[:port]", at most 255 characters, nothing after it. Anything else is refused.
TMesajBaglantisi MesajBaglantisiCoz(const QString& ALink);
// The arguments that look like links (contain "://" or begin with a scheme and ":"), in order; the
// program's own switches ("--...") are not.
QStringList BaglantiArgumanlari(const QStringList& AArgumanlar);

} // namespace nuvra
