/* Stands in for one program of tavo's road and logs its processor time.
 * Installed under the program's name: as NAME beside NAME.real (c2pdb and
 * fwdgrad in a copy of tavo's home), or as a name found on PATH (perl, cc)
 * in a directory put first on PATH, the real one then being looked up on
 * CPUTIME_PATH. It runs the real program with the same arguments, waits
 * for it and appends one line to the file CPUTIME_LOG:
 * "<label> <processor seconds of the program and what it waited for>
 * <processor seconds of this stand-in itself>", the label being the
 * program's name or, for perl, the script it runs (cc-names for the
 * preprocessor's run over the output's header). The exit status is the
 * program's. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

static const char* base(const char* path)
{
    const char* s = strrchr(path, '/');
    return s ? s + 1 : path;
}

static double seconds(const struct rusage* ru)
{
    return ru->ru_utime.tv_sec + ru->ru_stime.tv_sec + 1e-6 * (ru->ru_utime.tv_usec + ru->ru_stime.tv_usec);
}

/* The real program: NAME.real beside this one, or NAME on CPUTIME_PATH. */
static char* realProgram(const char* self)
{
    static char path[4096];
    const char* dirs = getenv("CPUTIME_PATH");
    if (strchr(self, '/')) {
        snprintf(path, sizeof path, "%s.real", self);
        if (access(path, X_OK) == 0) return path;
    }
    while (dirs && *dirs) {
        size_t n = strcspn(dirs, ":");
        snprintf(path, sizeof path, "%.*s/%s", (int)n, n ? dirs : ".", base(self));
        if (access(path, X_OK) == 0) return path;
        dirs += n + (dirs[n] == ':');
    }
    return NULL;
}

int main(int argc, char** argv)
{
    const char* label = base(argv[0]);
    const char* log = getenv("CPUTIME_LOG");
    char* real = realProgram(argv[0]);
    struct rusage ru, self;
    char line[512];
    int status = 0, i, fd;
    pid_t pid;

    if (!real || !log) {
        fprintf(stderr, "cputime: no real program for %s, or CPUTIME_LOG unset\n", argv[0]);
        return 127;
    }
    for (i = 1; i < argc; i++) {
        if (strlen(argv[i]) > 3 && strcmp(argv[i] + strlen(argv[i]) - 3, ".pl") == 0) label = base(argv[i]);
        /* tavo's check of the output's names reads the header with -dD:
         * apart from the units' own preprocessing. */
        if (strcmp(argv[i], "-dD") == 0) label = "cc-names";
    }
    pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        /* A compiler driver finds its parts from the name it runs under. */
        argv[0] = real;
        execv(real, argv);
        _exit(127);
    }
    if (wait4(pid, &status, 0, &ru) < 0) return 127;
    getrusage(RUSAGE_SELF, &self);
    snprintf(line, sizeof line, "%s %.6f %.6f\n", label, seconds(&ru), seconds(&self));
    fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0 || write(fd, line, strlen(line)) < 0) return 127;
    close(fd);
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
