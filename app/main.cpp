// The velorin executable.
#include <cstdio>

int main()
{
    std::puts("velorin");
    return 0;
}
