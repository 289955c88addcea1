// Process entry: hands over to the program's WinMain as the programs expect.
#include <cstdlib>

#include "PLAT.H"

int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);

int main(int argc, char **argv)
{
    // The program reads them (its options) before it touches a file.
    PLAT_keep_arguments(argc, argv);
    // Unattended runs (the start-up checks) close the window after this many frames.
    if (const char *frames = std::getenv("KESTOVAR_QUIT_AFTER_FRAMES")) PLAT_quit_after_frames(std::atol(frames));
    // The timed tools read the frames presented from this file.
    if (const char *log = std::getenv("KESTOVAR_FRAME_LOG")) PLAT_log_frames(log);
    static int instance_tag;
    return WinMain(&instance_tag, nullptr, nullptr, 1);
}
