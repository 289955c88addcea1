// Built once per simulator subsystem with every object of that subsystem and only the
// libraries it declares: the build fails when the subsystem calls a higher one or a
// service it declares has no code. Running it only names the check.
#include <cstdio>


int main()
{
    std::printf("%s links with only its declared libraries\n", SIM_LINK_CHECK_NAME);
    return 0;
}
