#include <cstdio>
#include <cstring>
#include "platform/core/Engine.h"
int main(int argc, char** argv) {
    (void)argc; (void)argv;
    eng::Engine engine;
    std::printf("overtake\n");
    return 0;
}
