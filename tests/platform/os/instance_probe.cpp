// Usage: instance_probe <folder> try|hold
//   try:  exit 0 when the guard was taken, 3 when another process holds it
//   hold: take the guard, print "held", then wait until killed
#include "platform/os/instanceguard.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    korvo::InstanceGuard guard(korvo::InstanceGuard::defaultName(),
                               QString::fromLocal8Bit(argv[1]));
    if (!guard.acquire())
        return 3;
    if (std::strcmp(argv[2], "hold") == 0) {
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    return 0;
}
