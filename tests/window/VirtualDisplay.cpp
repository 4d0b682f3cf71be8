/*
 * Runs Xvfb as a child process and learns its display number through a pipe. If no number arrives
 * the name stays empty, which ok() reports, and the destructor still ends and reaps the child. The
 * caller of privateOrCurrent owns the server, so it must keep the pointer for as long as it uses
 * the display.
 */
#include "VirtualDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server picks a free display number and writes it to the pipe when ready.
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        // Quiet: its start-up chatter is not the test's output.
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    // With the parent's write end closed, a child that fails to exec gives end of file at once
    // instead of using up the 20 second wait.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string VirtualDisplay::privateOrCurrent(std::unique_ptr<VirtualDisplay>& server) {
    server = std::make_unique<VirtualDisplay>();
    if (server->ok()) return server->name();
    server.reset();
    return {};
}
