// korvo: the member client of the construction-materials trading network.
#include "app/startup.h"
#include "exchange/vusernotice.h"

int main(int argc, char *argv[])
{
    // Windows of the subsystems above app/ make themselves known by form name.
    korvo::registerVusernotice();
    return korvo::runApplication(argc, argv);
}
