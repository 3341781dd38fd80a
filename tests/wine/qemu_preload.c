/* Preloaded into 32-bit Wine when it runs through qemu-user (qemu_smoke.sh
 * builds it with gcc -m32 and sets LD_PRELOAD). It mends two things that
 * Debian's qemu-user 7.2 gets wrong for Wine.
 *
 * 1. The address space. This part does for Wine what wine-preloader does on
 * a real kernel, which Debian does not ship and which could not run under
 * qemu-user anyway.
 *
 * Without a preloader, Wine reserves its address space itself at start-up
 * with mmap(MAP_FIXED_NOREPLACE) and halves every range that does not fit
 * down to 64 KiB pieces. qemu-user 7.2 does not know that flag: it takes the
 * address as a hint, finds room elsewhere by walking its page table, and
 * Wine keeps or returns what it got and halves again. Tens of thousands of
 * such calls over the 2 GiB above the user space limit cost each Wine
 * process a minute or more of start-up, so making a prefix took many
 * minutes and looked like a hang.
 *
 * Here, before Wine's main() runs, the ranges that the preloader would hold
 * are reserved where they are free, and wine_main_preload_info (the loader's
 * variable that the preloader fills in) points at them. Wine then skips its
 * own search below 1 GiB, and the range at the user space limit moves the
 * search above it to a start where one call takes the rest.
 *
 * 2. Page faults. qemu-user hands a signal handler the trap number of the
 * fault as -1. Wine's SIGSEGV handler goes by that number: a page fault
 * (14) is where it grows stacks, serves guard pages and raises access
 * violations; with -1 it raises an illegal instruction instead. The handler
 * that Wine installs is wrapped so that it sees 14, or 13 for a general
 * protection fault (which the kernel, and qemu, send with SI_KERNEL).
 *
 * No system headers: only the 64-bit C library's headers may be installed,
 * so the few declarations needed are written out for i386. */

typedef unsigned int size_t;

struct preload_area {
    void* addr;
    size_t size;
};

extern void* mmap(void* addr, size_t length, int prot, int flags, int fd, long offset);
extern int munmap(void* addr, size_t length);
extern void* dlsym(void* handle, const char* name);
extern int write(int fd, const void* buf, size_t count);

/* glibc's struct sigaction and the i386 ucontext_t, as far as used here. */
struct sigaction {
    void (*handler)(int sig, void* info, void* context);
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
};
#define SA_SIGINFO 4
#define SIGSEGV 11
#define SI_KERNEL 0x80
/* Indexes in ints: si_code in siginfo_t, and uc_mcontext.gregs[REG_TRAPNO]
 * in ucontext_t (after uc_flags, uc_link and the three words of uc_stack). */
#define SIGINFO_CODE 2
#define CONTEXT_TRAPNO 17
#define TRAP_PROTECTION 13
#define TRAP_PAGE_FAULT 14
#define RTLD_NEXT ((void*)-1)

#define PROT_NONE 0
#define MAP_PRIVATE 0x02
#define MAP_ANONYMOUS 0x20
#define MAP_NORESERVE 0x4000
#define MAP_FAILED ((void*)-1)
#define RTLD_DEFAULT ((void*)0)
#define GRANULE 0x10000u

/* The preloader's list for i386, without the first 64 KiB that mmap cannot
 * take: the DOS area, the low area where Windows images and heaps go, and
 * the range around the user space limit (0x7ffe0000) with the shared user
 * data. Under qemu-user, its own libraries and the stack lie just below
 * 1 GiB, so the low area is taken as far up as it is free. */
static const struct {
    size_t start, end;
    int whole;
} wanted[] = {
    {0x00010000u, 0x00110000u, 1},
    {0x00110000u, 0x68000000u, 0},
    {0x7f000000u, 0x82000000u, 1},
};

static struct preload_area areas[sizeof wanted / sizeof wanted[0] + 1];

static void say(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    (void)!write(2, text, length);
}

/* Reserves [start, end), or when that is not free and a part will do, the
 * longest free range from start that halving finds. Returns its size, 0
 * for none. A hint without MAP_FIXED never takes what another mapping holds. */
static size_t reserve(size_t start, size_t end, int whole) {
    size_t size = end - start;
    while (size >= GRANULE) {
        void* got =
            mmap((void*)start, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (got == (void*)start) return size;
        if (got != MAP_FAILED) munmap(got, size);
        if (whole) return 0;
        size = (size / 2) & ~(GRANULE - 1);
    }
    return 0;
}

__attribute__((constructor)) static void reserve_for_wine(void) {
    /* Only Wine's loader has the variable; every other 32-bit program that
     * inherits LD_PRELOAD is left alone. */
    struct preload_area** info = dlsym(RTLD_DEFAULT, "wine_main_preload_info");
    if (!info || *info) return;
    size_t count = 0;
    for (size_t i = 0; i < sizeof wanted / sizeof wanted[0]; ++i) {
        size_t size = reserve(wanted[i].start, wanted[i].end, wanted[i].whole);
        if (!size) {
            /* Wine still starts, only as slowly as without this. */
            say("qemu_preload: part of the address space that Wine wants is taken; Wine may start "
                "slowly\n");
            continue;
        }
        areas[count].addr = (void*)wanted[i].start;
        areas[count].size = size;
        ++count;
    }
    areas[count].addr = 0;
    areas[count].size = 0;
    *info = areas;
}

static void (*wine_segv_handler)(int sig, void* info, void* context);

static void segv_with_trap_number(int sig, void* info, void* context) {
    int* registers = context;
    if (registers[CONTEXT_TRAPNO] == -1)
        registers[CONTEXT_TRAPNO] =
            ((int*)info)[SIGINFO_CODE] == SI_KERNEL ? TRAP_PROTECTION : TRAP_PAGE_FAULT;
    wine_segv_handler(sig, info, context);
}

int sigaction(int sig, const struct sigaction* action, struct sigaction* old) {
    static int (*next)(int, const struct sigaction*, struct sigaction*);
    if (!next) next = dlsym(RTLD_NEXT, "sigaction");
    if (sig != SIGSEGV || !action || !(action->flags & SA_SIGINFO) ||
        action->handler == segv_with_trap_number)
        return next(sig, action, old);
    struct sigaction wrapped = *action;
    void (*previous)(int, void*, void*) = wine_segv_handler;
    wine_segv_handler = action->handler;
    wrapped.handler = segv_with_trap_number;
    int status = next(sig, &wrapped, old);
    if (old && old->handler == segv_with_trap_number) old->handler = previous;
    return status;
}
