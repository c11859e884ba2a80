<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FrmKekka</name>
    <message>
        <source>Morvelle</source>
        <translation>Morvelle</translation>
    </message>
    <message>
        <source>Kyō no unsei wa: today&apos;s fortune is</source>
        <translation>Kyō no unsei wa: today&apos;s fortune is</translation>
    </message>
    <message>
        <source>Shūryō, end</source>
        <translation>Shūryō, end</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Morvelle</source>
        <translation>Morvelle</translation>
    </message>
    <message>
        <source>Yotsuba no kurōbā, four-leaf clover %1</source>
        <translation>Yotsuba no kurōbā, four-leaf clover %1</translation>
    </message>
    <message>
        <source>Choose one to learn today&apos;s fortune.</source>
        <translation>Choose one to learn today&apos;s fortune.</translation>
    </message>
    <message>
        <source>Suki na yotsuba no kurōba o: the four-leaf clover you like,</source>
        <translation>Suki na yotsuba no kurōba o: the four-leaf clover you like,</translation>
    </message>
    <message>
        <source>Kurikku! Click it!</source>
        <translation>Kurikku! Click it!</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>FrmTitle</name>
    <message>
        <source>Morvelle</source>
        <translation>Morvelle</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Displays version information.</translation>
    </message>
</context>
<context>
    <name>fortune</name>
    <message>
        <source>Dai-kichi, great blessing</source>
        <translation>Dai-kichi, great blessing</translation>
    </message>
    <message>
        <source>Whatever you do goes splendidly!</source>
        <translation>Whatever you do goes splendidly!</translation>
    </message>
    <message>
        <source>Chū-kichi, middle blessing</source>
        <translation>Chū-kichi, middle blessing</translation>
    </message>
    <message>
        <source>Your luck is running well!</source>
        <translation>Your luck is running well!</translation>
    </message>
    <message>
        <source>Kichi, blessing</source>
        <translation>Kichi, blessing</translation>
    </message>
    <message>
        <source>Fairly good luck, perhaps?</source>
        <translation>Fairly good luck, perhaps?</translation>
    </message>
    <message>
        <source>Shō-kichi, small blessing</source>
        <translation>Shō-kichi, small blessing</translation>
    </message>
    <message>
        <source>Watch out for small slips!</source>
        <translation>Watch out for small slips!</translation>
    </message>
    <message>
        <source>Kyō, bad luck</source>
        <translation>Kyō, bad luck</translation>
    </message>
    <message>
        <source>Better lie low today.</source>
        <translation>Better lie low today.</translation>
    </message>
</context>
<context>
    <name>runtime::CommandLine</name>
    <message>
        <source>Qt: the window system to use, such as xcb, wayland or offscreen.</source>
        <translation>Qt: the window system to use, such as xcb, wayland or offscreen.</translation>
    </message>
    <message>
        <source>Qt: the X11 display to open, in place of $DISPLAY.</source>
        <translation>Qt: the X11 display to open, in place of $DISPLAY.</translation>
    </message>
    <message>
        <source>Qt: the widget style.</source>
        <translation>Qt: the widget style.</translation>
    </message>
    <message>
        <source>%1: %2 Try &apos;%1 --help&apos;.</source>
        <translation>%1: %2 Try &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>A simple fortune-drawing program.</source>
        <translation>A simple fortune-drawing program.</translation>
    </message>
    <message>
        <source>MIT licence; Qt is under the LGPL-3.0. The licence texts come with the program.</source>
        <translation>MIT licence; Qt is under the LGPL-3.0. The licence texts come with the program.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Displays this help.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; the program takes none.</source>
        <translation>unexpected argument &apos;%1&apos;; the program takes none.</translation>
    </message>
</context>
<context>
    <name>runtime::DisplayOpening</name>
    <message>
        <source>no display to open: tried %1</source>
        <translation>no display to open: tried %1</translation>
    </message>
    <message>
        <source>, then </source>
        <translation>, then </translation>
    </message>
    <message>
        <source>X11, but DISPLAY is not set</source>
        <translation>X11, but DISPLAY is not set</translation>
    </message>
    <message>
        <source>X11 display &quot;%1&quot;</source>
        <translation>X11 display &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Wayland display &quot;%1&quot;</source>
        <translation>Wayland display &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the window system &quot;%1&quot;</source>
        <translation>the window system &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package %1), and DISPLAY is not set</source>
        <translation>Qt&apos;s X11 platform plugin is not installed (Debian package %1), and DISPLAY is not set</translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package %1), so the X11 display &quot;%2&quot; cannot be used</source>
        <translation>Qt&apos;s X11 platform plugin is not installed (Debian package %1), so the X11 display &quot;%2&quot; cannot be used</translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed (Debian package %1), so the Wayland display &quot;%2&quot; cannot be used</source>
        <translation>Qt&apos;s Wayland platform plugin is not installed (Debian package %1), so the Wayland display &quot;%2&quot; cannot be used</translation>
    </message>
    <message>
        <source>Qt&apos;s platform plugin &quot;%1&quot; is not installed</source>
        <translation>Qt&apos;s platform plugin &quot;%1&quot; is not installed</translation>
    </message>
</context>
</TS>
