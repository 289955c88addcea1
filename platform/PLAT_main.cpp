// Process entry: hands over to the program's WinMain as the programs expect.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);

int main(int, char **)
{
    static int instance_tag;
    return WinMain(&instance_tag, nullptr, nullptr, 1);
}
