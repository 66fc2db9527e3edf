/*
 * Trelvik plug-in interface.
 *
 * A plug-in is a shared library named PLUGIN??.so (PLUGIN??.DLL on Windows;
 * case is ignored, each "?" stands for one character or none) placed in the
 * directory from which Trelvik is started. At start-up Trelvik loads every
 * such file, in the order of their names, up to 100 of them, provided the
 * file and its folder belong to the user or to root and nobody else may
 * write them.
 *
 * Every entry point below is optional. The host looks each one up by its
 * export name, leading underscore included, at the moment it wants to call
 * it, and passes over a plug-in that does not export it. All calls come from
 * the program's user-interface thread and are synchronous: a plug-in that
 * opens a window or works long holds the program up for that time.
 *
 * Types: every integer is a 32-bit signed int32_t; every text is a
 * zero-terminated 8-bit string. Texts that a plug-in hands back are shown as
 * UTF-8 when they are valid UTF-8, otherwise as Windows-1252. The main window
 * is an opaque pointer: compare or store it, never dereference it.
 *
 * Lifetime: the texts "Trelvik", "HTML", "2.11" and the settings path stay
 * valid until the library is unloaded; the main window pointer stays valid
 * until after _DoClose. Buffers handed to _GetDLLMenu and the identification
 * entry points belong to the host and are valid only during the call.
 *
 * Names that start with an underscore and a capital letter are reserved in C
 * and C++. Compilers accept them all the same; where yours warns, give the
 * function a clean name and bind it to the export name with an asm label,
 * for example: int32_t can_close(void*, int32_t, char*) __asm__("_DoCanClose");
 * (on targets whose C symbols carry an extra leading underscore, such as
 * macOS, the label needs one more). Define TRELVIK_PLUGIN_NO_PROTOTYPES
 * before including this header to get only the types and macros.
 *
 * This header compiles as C (C99 or later) and as C++.
 */
#ifndef TRELVIK_PLUGIN_H
#define TRELVIK_PLUGIN_H

#include <stdint.h>

/* Calling convention of every entry point: cdecl on 32-bit Windows (the
 * caller removes the arguments), the platform's C convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#if defined(_MSC_VER)
#define TRELVIK_PLUGIN_CALL __cdecl
#else
#define TRELVIK_PLUGIN_CALL __attribute__((cdecl))
#endif
#else
#define TRELVIK_PLUGIN_CALL
#endif

/* Marks a definition as exported from the plug-in library. */
#if defined(__cplusplus)
#define TRELVIK_PLUGIN_LINKAGE extern "C"
#else
#define TRELVIK_PLUGIN_LINKAGE
#endif
#if defined(_WIN32)
#define TRELVIK_PLUGIN_EXPORT TRELVIK_PLUGIN_LINKAGE __declspec(dllexport)
#else
#define TRELVIK_PLUGIN_EXPORT TRELVIK_PLUGIN_LINKAGE __attribute__((visibility("default")))
#endif

/* Sizes of the buffers that the host hands out, terminating zero included. */
#define TRELVIK_MENU_BUFFER_SIZE 500
#define TRELVIK_INFO_BUFFER_SIZE 1000

/* The program's answers to the information calls. */
#define TRELVIK_PROGRAM_NAME "Trelvik"
#define TRELVIK_PROGRAM_INTERNAL_NAME "HTML"
#define TRELVIK_PROGRAM_VERSION "2.11"
#define TRELVIK_PROGRAM_KIND 1
#define TRELVIK_PLUGIN_REVISION_MAJOR 1
#define TRELVIK_PLUGIN_REVISION_MINOR 2

/* Export names, for hosts and for plug-ins that look themselves up. */
#define TRELVIK_EXPORT_INFORM_PROGRAMM_NAME "_InformProgrammName"
#define TRELVIK_EXPORT_INFORM_PROGRAMM_INTERNAL_NAME "_InformProgrammInternalName"
#define TRELVIK_EXPORT_INFORM_PROGRAMM_VERSION "_InformProgrammVersion"
#define TRELVIK_EXPORT_INFORM_PROGRAMM_ART "_InformProgrammArt"
#define TRELVIK_EXPORT_INFORM_PLUGIN_REVISION "_InformPlugInRevision"
#define TRELVIK_EXPORT_GET_DLL_MENU "_GetDLLMenu"
#define TRELVIK_EXPORT_DO_CREATE "_DoCreate"
#define TRELVIK_EXPORT_DO_FIRST_ACTIVATE "_DoFirstActivate"
#define TRELVIK_EXPORT_DO_CAN_CLOSE "_DoCanClose"
#define TRELVIK_EXPORT_DO_CLOSE "_DoClose"
#define TRELVIK_EXPORT_DO_MENU_CLICK "_DoMenuClick"
#define TRELVIK_EXPORT_DO_IDENT_NAME "_DoIdentName"
#define TRELVIK_EXPORT_DO_IDENT_VERSION "_DoIdentVersion"
#define TRELVIK_EXPORT_DO_DESIGNED_FOR "_DoDesignedFor"
#define TRELVIK_EXPORT_DO_LICENCE "_DoLicence"
#define TRELVIK_EXPORT_DO_SHOW_ABOUT "_DoShowAbout"

/* Function-pointer types of the entry points, as the host calls them. */
typedef void(TRELVIK_PLUGIN_CALL* TrelvikInformTextFn)(char* text);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikInformIntFn)(int32_t value);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikInformRevisionFn)(int32_t major, int32_t minor);
typedef int32_t(TRELVIK_PLUGIN_CALL* TrelvikGetMenuFn)(char* caption, char* hint);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikWindowEventFn)(void* mainWindow, int32_t reserved,
                                                        char* iniPath);
typedef int32_t(TRELVIK_PLUGIN_CALL* TrelvikCanCloseFn)(void* mainWindow, int32_t reserved,
                                                        char* iniPath);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikMenuClickFn)(void* mainWindow, char* iniPath);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikIdentFn)(char* buffer);
typedef void(TRELVIK_PLUGIN_CALL* TrelvikShowAboutFn)(char* iniPath);

#ifndef TRELVIK_PLUGIN_NO_PROTOTYPES

#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wreserved-identifier")
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreserved-identifier"
#define TRELVIK_PLUGIN_POP_DIAGNOSTIC
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Start-up, in this order, each call made to every plug-in before the next
 * kind begins: the five Inform calls, then _GetDLLMenu, then _DoCreate.
 */

/* First of the five Inform calls: the program's name, "Trelvik". */
void TRELVIK_PLUGIN_CALL _InformProgrammName(char* name);
/* The program's internal name, "HTML". */
void TRELVIK_PLUGIN_CALL _InformProgrammInternalName(char* internalName);
/* The program's version, "2.11". */
void TRELVIK_PLUGIN_CALL _InformProgrammVersion(char* version);
/* The kind of program, 1. */
void TRELVIK_PLUGIN_CALL _InformProgrammArt(int32_t kind);
/* Last of the Inform calls: the revision of this interface, (1, 2). */
void TRELVIK_PLUGIN_CALL _InformPlugInRevision(int32_t major, int32_t minor);

/*
 * After the Inform calls: the plug-in's command in the "PlugIns..." menu. Write a
 * zero-terminated caption (at most TRELVIK_MENU_BUFFER_SIZE bytes with the
 * zero; "&" marks the access key, "-" alone draws a separator line) and a
 * one-line description shown in the status bar. Both buffers arrive zeroed;
 * the host cuts a text that is not terminated within the buffer. The return
 * value is ignored. A plug-in that does not export this gets no menu item.
 */
int32_t TRELVIK_PLUGIN_CALL _GetDLLMenu(char* caption, char* hint);

/* Last at start-up: the main window exists. `reserved` is 0; `iniPath` is the
 * full path of the program's settings file HTML.INI, which a plug-in may use
 * for its own section. */
void TRELVIK_PLUGIN_CALL _DoCreate(void* mainWindow, int32_t reserved, char* iniPath);

/* The main window was activated for the first time. Called once per run. */
void TRELVIK_PLUGIN_CALL _DoFirstActivate(void* mainWindow, int32_t reserved, char* iniPath);

/* The user wants to close the main window. Only the lowest 8 bits of the
 * result count: 0 keeps the window open, anything else agrees. The plug-ins
 * after a refusing one are not asked; the next close request asks everyone
 * again from the first plug-in. */
int32_t TRELVIK_PLUGIN_CALL _DoCanClose(void* mainWindow, int32_t reserved, char* iniPath);

/* The main window closes; the settings are already written. The library is
 * unloaded right afterwards and never called again. */
void TRELVIK_PLUGIN_CALL _DoClose(void* mainWindow, int32_t reserved, char* iniPath);

/* The user chose this plug-in's menu item. */
void TRELVIK_PLUGIN_CALL _DoMenuClick(void* mainWindow, char* iniPath);

/*
 * The installed plug-ins dialog is being filled. Each call gets a buffer of
 * TRELVIK_INFO_BUFFER_SIZE bytes holding "?"; write a zero-terminated text or
 * leave it alone ("?" means: no information).
 */
void TRELVIK_PLUGIN_CALL _DoIdentName(char* buffer);    /* column "Identifikation" */
void TRELVIK_PLUGIN_CALL _DoIdentVersion(char* buffer); /* column "V." */
void TRELVIK_PLUGIN_CALL _DoDesignedFor(char* buffer);  /* column "Erstellt für" */
void TRELVIK_PLUGIN_CALL _DoLicence(char* buffer);      /* column "Lizenz" */

/* The user pressed and released the plug-in's "About" cell in the installed
 * plug-ins dialog: show an About box. Exporting it makes that cell active. */
void TRELVIK_PLUGIN_CALL _DoShowAbout(char* iniPath);

#ifdef __cplusplus
}
#endif

#ifdef TRELVIK_PLUGIN_POP_DIAGNOSTIC
#pragma clang diagnostic pop
#undef TRELVIK_PLUGIN_POP_DIAGNOSTIC
#endif

#endif /* TRELVIK_PLUGIN_NO_PROTOTYPES */

#endif /* TRELVIK_PLUGIN_H */
