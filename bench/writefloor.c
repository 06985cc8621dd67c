/* The floor of a long table: the bytes of FILE, the table the program wrote, written to
   standard output from memory (mapped, not copied), as a program that had them would. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return 1;
    if (st.st_size == 0)
        return 0;
    const char *p = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return 1;
    for (size_t off = 0, n = (size_t)st.st_size; off < n;) {
        ssize_t w = write(1, p + off, n - off > (1 << 20) ? 1 << 20 : n - off);
        if (w <= 0)
            return 1;
        off += (size_t)w;
    }
    return 0;
}
