/* The rate at which this machine copies files from its page cache, for the
 * benchmark: a plain loop of 64 KiB reads into a buffer that starts at a
 * page, as limity's does, and nothing else. No reader of the files can go
 * faster. Usage: read_loop FILE, or read_loop alone, which reads every limit
 * file of the sweep in the working directory, ./IS2_t5/limit.txt to
 * ./IS13_t500/limit.txt, in the sweep's order. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static _Alignas(4096) char buffer[65536];

static int read_whole(const char *path)
{
    int fd = open(path, O_RDONLY);
    ssize_t n;

    if (fd < 0)
        return 1;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    }
    close(fd);
    return n < 0;
}

int main(int argc, char **argv)
{
    char path[64];
    int failed = 0;

    if (argc == 2)
        return read_whole(argv[1]);
    if (argc != 1) {
        fprintf(stderr, "usage: read_loop [FILE]\n");
        return 2;
    }
    for (int s = 2; s <= 13; s++) {
        for (int t = 5; t <= 500; t += 5) {
            snprintf(path, sizeof path, "./IS%d_t%d/limit.txt", s, t);
            failed |= read_whole(path);
        }
    }
    return failed;
}
