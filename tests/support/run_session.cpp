// The session of a program that runs the packet code without the shell's
// main (a test, a benchmark, a fuzz program): attached before main, as
// the shell attaches its own at start.
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

Session runSession;
const bool attached = (attachSession(runSession), true);

}  // namespace
