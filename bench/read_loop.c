/* The rate at which this machine copies a file from its page cache, for the
 * benchmark: a plain loop of 64 KiB reads into a buffer that starts at a
 * page, as limity's does, and nothing else. No reader of the file can go
 * faster. Usage: read_loop FILE. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static _Alignas(4096) char buffer[65536];

int main(int argc, char** argv)
{
    int fd;
    ssize_t n;

    if (argc != 2 || (fd = open(argv[1], O_RDONLY)) < 0) {
        fprintf(stderr, "usage: read_loop FILE\n");
        return 2;
    }
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    }
    close(fd);
    return n < 0;
}
