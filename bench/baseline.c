/* The floor of limity's work, for the benchmark: open, read and close each
 * limit file through one buffer, find the number with a plain scan, write the
 * table with fprintf. No checks beyond what the job needs.
 *
 * Built two ways. As it stands, with the POSIX calls (open, read, close),
 * linked statically: the physical floor, which no program on the standard
 * streams can reach. With -DBASELINE_STREAMS, the same program on the C
 * streams (fopen, fread into the same one buffer, the stream itself
 * unbuffered, fclose): the floor of a program that keeps to the standard
 * library, as limity does, built each way limity's builds are. */
#include <stdio.h>
#include <stdlib.h>
#ifndef BASELINE_STREAMS
#include <fcntl.h>
#include <unistd.h>
#endif

static double cells[12 * 100];
static char buffer[65536];

static double load(int s, int t)
{
    char path[64], number[64];
    int newlines = 0, found = 0, length = 0;
    size_t n;

    snprintf(path, sizeof path, "./IS%d_t%d/limit.txt", s, t);
#ifdef BASELINE_STREAMS
    FILE *file = fopen(path, "rb");
    if (!file) {
        printf("Pliku %snie mozna otworzyc \n", path);
        return 0;
    }
    setvbuf(file, NULL, _IONBF, 0);
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
#else
    int fd = open(path, O_RDONLY);
    ssize_t got;
    if (fd < 0) {
        printf("Pliku %snie mozna otworzyc \n", path);
        return 0;
    }
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        n = (size_t)got;
#endif
        for (size_t i = 0; i < n; i++) {
            char c = buffer[i];
            if (newlines < 2) {
                newlines += c == '\n';
            } else if (!found) {
                found = c == '=';
            } else if (length == 0 && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                continue;
            } else if (length < 63 && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' ||
                                       c == 'e' || c == 'E')) {
                number[length++] = c;
            } else if (length > 0) {
                goto done;
            }
        }
    }
done:
#ifdef BASELINE_STREAMS
    fclose(file);
#else
    close(fd);
#endif
    number[length] = '\0';
    return 2 - strtod(number, NULL);
}

int main(void)
{
    for (int s = 2; s <= 13; s++)
        for (int t = 5; t <= 500; t += 5)
            cells[(s - 2) * 100 + t / 5 - 1] = load(s, t);
    FILE *out = fopen("limity.dat", "w");
    if (!out) {
        printf("Pliku limity.dat nie mozna otworzyc \n");
        return 1;
    }
    for (int t = 5; t <= 500; t += 5) {
        for (int s = 2; s <= 13; s++)
            fprintf(out, "%g ", cells[(s - 2) * 100 + t / 5 - 1]);
        fprintf(out, "\n");
    }
    return fclose(out) != 0;
}
