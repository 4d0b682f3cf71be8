// Command line, driver choice and the first scene: see shell/CommandLineApp.
#include "content/Content.h"
#include "shell/CommandLineApp.h"

int main(int argc, char** argv) {
    return CommandLineApp::main(argc, argv, [](eng::Engine& engine) { registerContent(engine); });
}
