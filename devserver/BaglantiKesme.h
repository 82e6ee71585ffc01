#pragma once
// Dropping the connection a request came on, before any byte of an answer is written, so the client sees
// what a crashed server behind the port would give it: the TLS session is up, the request went out, and
// the connection ends with nothing in reply. Browsers report that as an empty response or a closed
// connection, libcurl as a receive error; neither sees an HTTP status or a certificate problem.

#include "Httplib.h"

namespace nuvra::devserver {

// Shuts the request's socket down in both directions (the server thread still owns and closes it; the
// answer it then tries to write goes nowhere). False when the request has no TLS session to find its
// socket by.
bool BaglantiyiKes(const httplib::Request& AIstek);

} // namespace nuvra::devserver
