<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Calibration</name>
    <message>
        <location filename="../src/panel/calibration.ui" line="+17"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Use Linearization</source>
        <translation>Linearisierung verwenden</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Modify</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <location line="+20"/>
        <location filename="../src/panel/calibrationtab.cpp" line="+176"/>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Inset</source>
        <translation>Randabstand</translation>
    </message>
    <message>
        <location line="+35"/>
        <location filename="../src/panel/calibrationtab.cpp" line="-1"/>
        <source>Begin Calibration</source>
        <translation>Kalibrierung starten</translation>
    </message>
    <message>
        <location filename="../src/panel/calibrationtab.cpp" line="-43"/>
        <source>Inset: %1%</source>
        <translation>Randabstand: %1 %</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Begin Linearization</source>
        <translation>Linearisierung starten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linearization</source>
        <translation>Linearisierung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Begin Alignment</source>
        <translation>Ausrichtung starten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alignment</source>
        <translation>Ausrichtung</translation>
    </message>
</context>
<context>
    <name>ClickSettings</name>
    <message>
        <location filename="../src/panel/clicksettingstab.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Right-Click Settings</source>
        <translation>Rechtsklick-Einstellungen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Enable Right-Click</source>
        <translation>Rechtsklick aktivieren</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Right-Click Area</source>
        <translation>Rechtsklick-Bereich</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+72"/>
        <location line="+104"/>
        <location line="+78"/>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <location line="-210"/>
        <location line="+72"/>
        <location line="+104"/>
        <location line="+78"/>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <location line="-241"/>
        <source>Right-Click Delay</source>
        <translation>Rechtsklick-Verzögerung</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Double-Click Settings</source>
        <translation>Doppelklick-Einstellungen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Double-Click Area</source>
        <translation>Doppelklick-Bereich</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Double-Click Speed</source>
        <translation>Doppelklick-Geschwindigkeit</translation>
    </message>
</context>
<context>
    <name>ClickSettingsImageWidget</name>
    <message>
        <location filename="../src/panel/clicksettingsimagewidget.cpp" line="+73"/>
        <source>Select &quot;Apply&quot; to test.</source>
        <translation>Mit „Apply“ testen.</translation>
    </message>
</context>
<context>
    <name>EdgeAccerationTestDialog</name>
    <message>
        <location filename="../src/panel/edgeaccerationtestdialog.cpp" line="+16"/>
        <source>End Test</source>
        <translation>Test beenden</translation>
    </message>
</context>
<context>
    <name>ModifiedFrequency</name>
    <message>
        <location filename="../src/panel/modifiedfrequency.ui" line="+14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The currently selected controller has been detected to have a modified frequency from it&apos;s originally stored frequency value.

Would you like to restore the frequency to it&apos;s original value?</source>
        <translation>Die Frequenz des ausgewählten Controllers weicht vom ursprünglich gespeicherten Frequenzwert ab.

Möchten Sie die ursprüngliche Frequenz wiederherstellen?</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Revert (Selecting in 5 seconds)</source>
        <translation>Wiederherstellen (Auswahl in 5 Sekunden)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Keep</source>
        <translation>Beibehalten</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/panel/modifiedfrequency.cpp" line="+25"/>
        <source>Revert (Selecting in %n seconds)</source>
        <translation>
            <numerusform>Wiederherstellen (Auswahl in %n Sekunde)</numerusform>
            <numerusform>Wiederherstellen (Auswahl in %n Sekunden)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScreenSelection</name>
    <message>
        <location filename="../src/panel/screenselection.ui" line="+17"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Selection Information</source>
        <translation>Angaben zur Auswahl</translation>
    </message>
</context>
<context>
    <name>ScreenSelectionWidget</name>
    <message>
        <location filename="../src/panel/screenselectionwidget.cpp" line="+132"/>
        <source>Auto Cal: %1</source>
        <translation>Auto-Kal.: %1</translation>
    </message>
    <message>
        <location line="-92"/>
        <source>Double-click display to associate controller</source>
        <translation>Doppelklick auf einen Bildschirm ordnet ihm einen Controller zu</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Copyright (c) Orvent. All rights reserved.</source>
        <translation>Copyright (c) Orvent. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>SelectController</name>
    <message>
        <location filename="../src/panel/selectcontroller.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Please touch the sensor you which to assign to monitor</source>
        <translation>Bitte berühren Sie den Sensor, den Sie dem Bildschirm zuordnen möchten</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../src/panel/selectcontroller.cpp" line="+30"/>
        <source>Please touch the sensor you which to assign to display %1.</source>
        <translation>Bitte berühren Sie den Sensor, den Sie Bildschirm %1 zuordnen möchten.</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <location filename="../src/panel/tabdialogpages.cpp" line="+75"/>
        <source>Screen Selection</source>
        <translation>Bildschirmauswahl</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Click Settings</source>
        <translation>Klickeinstellungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Touch Settings</source>
        <translation>Touch-Einstellungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edge Acceleration</source>
        <translation>Randbeschleunigung</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <location filename="../src/panel/tabdialog.cpp" line="+59"/>
        <source>Orvent KORVEX Control Panel Rev 7.08</source>
        <translation>Orvent KORVEX Systemsteuerung Rev 7.08</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <location filename="../src/panel/toolstab.ui" line="+17"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Drawing Test</source>
        <translation>Zeichentest</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Full Screen Drawing test.</source>
        <translation>Zeichentest im Vollbild.</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Controller Information</source>
        <translation>Controller-Informationen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Detect the controller type and firmware version.</source>
        <translation>Controllertyp und Firmwareversion ermitteln.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>No controllers detected on selected display.</source>
        <translation>Auf dem ausgewählten Bildschirm wurde kein Controller erkannt.</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Screen Cleaning</source>
        <translation>Bildschirmreinigung</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Disable the touch screen for 15 seconds.</source>
        <translation>Den Touchscreen für 15 Sekunden abschalten.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Frequency Selection</source>
        <translation>Frequenzauswahl</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Descriptive text here</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>TouchSettings</name>
    <message>
        <location filename="../src/panel/touchsettings.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Touch Mode</source>
        <translation>Touch-Modus</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>All features are available</source>
        <translation>Alle Funktionen sind verfügbar</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Touch Down</source>
        <translation>Aufsetzen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Touch sent only at touch down.  All other features are available</source>
        <translation>Meldet nur das Aufsetzen. Alle anderen Funktionen sind verfügbar</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Touch Up</source>
        <translation>Abheben</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Touch sent only at Touch-Up.  This disables the right click option.</source>
        <translation>Meldet nur das Abheben. Der Rechtsklick ist damit nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+21"/>
        <source>Enable touch sound</source>
        <translation>Berührungston aktivieren</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Touch Sound</source>
        <translation>Berührungston</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>System Sound Event</source>
        <translation>Systemklang</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Legacy Beep</source>
        <translation>Klassischer Piepton</translation>
    </message>
</context>
<context>
    <name>calibrationWidget</name>
    <message>
        <location filename="../src/calscreen/calibrationwidget.cpp" line="+195"/>
        <source>Accept</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+135"/>
        <source>Cancel (%1)</source>
        <translation>Abbrechen (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>TimeOut: %1</source>
        <translation>Restzeit: %1</translation>
    </message>
</context>
<context>
    <name>communicationDialog</name>
    <message>
        <location filename="../src/panel/communicationdialog.cpp" line="+50"/>
        <source>Communicating with Driver / Controller

Please do not touch the screen.</source>
        <translation>Kommunikation mit Treiber / Controller

Bitte den Bildschirm nicht berühren.</translation>
    </message>
</context>
<context>
    <name>edgeAccelerationTab</name>
    <message>
        <location filename="../src/panel/edgeaccelerationtab.ui" line="+14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>Test Acceleration</source>
        <translation>Beschleunigung testen</translation>
    </message>
</context>
<context>
    <name>imageShrinker</name>
    <message>
        <location filename="../src/calscreen/imageshrinker.cpp" line="+85"/>
        <source>PRESS</source>
        <translation>DRÜCKEN</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>RELEASE</source>
        <translation>LOSLASSEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>HOLD</source>
        <translation>HALTEN</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/app/optionhandling.cpp" line="+131"/>
        <source>Option -%1 requires an argument.
</source>
        <translation>Die Option -%1 benötigt ein Argument.
</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Unknown option `-%1&apos;.
</source>
        <translation>Unbekannte Option „-%1“.
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown option character `\x%1&apos;.
</source>
        <translation>Unbekanntes Optionszeichen „\x%1“.
</translation>
    </message>
    <message>
        <location filename="../src/app/velmoraentry.cpp" line="+185"/>
        <source>unsupported option</source>
        <translation>nicht unterstützte Option</translation>
    </message>
    <message>
        <location filename="../src/app/storerefusalnotice.cpp" line="+8"/>
        <source>Settings cannot be stored: this user may not write %1. Members of the group korvex may (sudo adduser $USER korvex, then log out and in again).</source>
        <translation>Die Einstellungen können nicht gespeichert werden: Dieser Benutzer darf %1 nicht schreiben. Mitglieder der Gruppe korvex dürfen es (sudo adduser $USER korvex, danach ab- und wieder anmelden).</translation>
    </message>
</context>
<context>
    <name>multipleControllerDialog</name>
    <message>
        <location filename="../src/panel/multiplecontrollerdialog.cpp" line="+17"/>
        <source>More than one touch screen is associated with this display.
Touch the touch screen you want to configure.</source>
        <translation>Diesem Bildschirm ist mehr als ein Touchscreen zugeordnet.
Berühren Sie den Touchscreen, den Sie einrichten möchten.</translation>
    </message>
</context>
<context>
    <name>toolsTab</name>
    <message>
        <location filename="../src/panel/toolstab.cpp" line="+24"/>
        <source>Screen Cleaning</source>
        <translation>Bildschirmreinigung</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Custom : %1</source>
        <translation>Benutzerdefiniert : %1</translation>
    </message>
    <message>
        <location line="-83"/>
        <source>Screen Cleaning (%1)</source>
        <translation>Bildschirmreinigung (%1)</translation>
    </message>
    <message>
        <location line="+176"/>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
