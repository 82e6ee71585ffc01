#pragma once
// The script that tells the pages how an update is progressing. Pure; any thread.

#include <QString>

namespace nuvra {

// try{if(typeof window.qzGuncellemeProgress==="function")window.qzGuncellemeProgress(<p>,'<status>');}
// catch(e){} with the status as a single-quoted string on one line (line ends become spaces).
QString GuncellemeProgressBetigi(int AProgress, const QString& AStatus);

} // namespace nuvra
