// The end of the desktop session. At logout the desktop ends programs through the session
// manager's commit-data request, or with SIGTERM or SIGHUP; either becomes a close request of the
// main window, as its close box makes one, so a modified drawing is asked about first. SIGINT from
// a terminal still ends the program at once.
#pragma once

// From now on the session's end closes the main window (idempotent). A signal only writes a byte
// into a pipe that the event loop reads; a request that comes while a dialog is open waits until
// it is closed.
void AfxInstallSessionEnd();
// SIGTERM and SIGHUP end the program at once again, as before the install.
void AfxRemoveSessionEnd();
