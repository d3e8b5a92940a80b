// korvo: the member client of the construction-materials trading network.
#include "app/startup.h"

int main(int argc, char *argv[])
{
    return korvo::runApplication(argc, argv);
}
