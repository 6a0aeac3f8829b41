// A plug-in whose static initialiser moves the process to the parent of its
// working folder and sets a file-creation mask that leaves new files
// unreadable, as a careless plug-in may. It registers the GaN card's
// stand-in as TEST_CHDIR_UMASK, so that zarsim keeps it loaded.
#include <sys/stat.h>
#include <unistd.h>

#include "test_gan_card/GaNCardStandIn.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

struct ChangeFolderAndMask {
    ChangeFolderAndMask() {
        [[maybe_unused]] const int moved = ::chdir("..");
        ::umask(0777);
    }
} g_change;

KConcreteEleRecord<KGaNCardStandIn> g_card(5, 7, 3, u"user\\lumped\\TEST_CHDIR_UMASK", u"card@test.syf",
                                           u"Linear stand-in of the GaN card", u"ZAR", 1, 0x804, 0, 1);

}  // namespace
