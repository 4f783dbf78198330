<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>kvx::AboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Программатор GSM/GPS контроллера KVX3180 - G</source>
        <translation>KVX3180 GSM/GPS controller programmer - G</translation>
    </message>
    <message>
        <source>Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)</source>
        <translation>Version 1.7.1   FW: G.02.06/04.06 (GPS Reg)</translation>
    </message>
</context>
<context>
    <name>kvx::ArmingPageWidget</name>
    <message>
        <source>При переходе в реж. ОХРАНА </source>
        <translation>On switching to ARMED mode </translation>
    </message>
</context>
<context>
    <name>kvx::BackupsDialog</name>
    <message>
        <source>Резервные копии</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kvx::ClockPageWidget</name>
    <message>
        <source> Текущее время и дата </source>
        <translation> Current time and date </translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Синхро.</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>По часам контроллера</source>
        <translation>By the controller&apos;s clock</translation>
    </message>
    <message>
        <source>По часам компьютера</source>
        <translation>By the computer&apos;s clock</translation>
    </message>
</context>
<context>
    <name>kvx::CloseReport</name>
    <message>
        <source>Невозможно сохранить файл</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>Сохранение конфигурации</source>
        <translation>Save configuration</translation>
    </message>
</context>
<context>
    <name>kvx::ConfigurationDocument</name>
    <message>
        <source>Сохранение конфигурации</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>Открытие файла конфигурации</source>
        <translation>Open configuration file</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>Неизвестный формат файла</source>
        <translation>Unknown file format</translation>
    </message>
    <message>
        <source>Невозможно открыть файл</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>В папке резервных копий файл не сохраняется, выберите другую папку</source>
        <translation>Files are not saved in the backups folder, choose another folder</translation>
    </message>
    <message>
        <source>Файл уже существует, заменить?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>kvx::ConnectionPageWidget</name>
    <message>
        <source>Приоритет</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>транспорта</source>
        <translation>priority</translation>
    </message>
    <message>
        <source>Во время автотрекинга передавать:
Серый - текущую координату
Черный - предысторию включая текущую координату</source>
        <translation>During auto-tracking send:
Grey - the current position
Black - the history including the current position</translation>
    </message>
    <message>
        <source> Передавать сообщения от следующих источников </source>
        <translation> Send messages from these sources </translation>
    </message>
</context>
<context>
    <name>kvx::ControllerActions</name>
    <message>
        <source>Опрос контроллера не остановился, повторите операцию</source>
        <translation>The controller polling did not stop, try the operation again</translation>
    </message>
</context>
<context>
    <name>kvx::DialogPrompts</name>
    <message>
        <source>Файлы конфигурации (*.cnt)</source>
        <translation>Configuration files (*.cnt)</translation>
    </message>
    <message>
        <source>Сохранение конфигурации</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>Открытие файла конфигурации</source>
        <translation>Open configuration file</translation>
    </message>
    <message>
        <source>Сохранить изменения в файле?</source>
        <translation>Save the changes to the file?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>. Программировать без резервной копии?</source>
        <translation>. Program without a backup?</translation>
    </message>
</context>
<context>
    <name>kvx::GeneralPageWidget</name>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Установить PIN-код и попытаться зарегистрироваться в сети</source>
        <translation>Set the PIN code and try to register in the network</translation>
    </message>
</context>
<context>
    <name>kvx::GpsPageWidget</name>
    <message>
        <source>Регистратор включен</source>
        <translation>Logger on</translation>
    </message>
</context>
<context>
    <name>kvx::HelpDialog</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>kvx::InputPageWidget</name>
    <message>
        <source>Верхняя граница</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>Текущее значение</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>Нижняя граница</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>Установить по измерению</source>
        <translation>Set from measurement</translation>
    </message>
</context>
<context>
    <name>kvx::InstanceCheck</name>
    <message>
        <source>Программа уже запущена</source>
        <translation>The program is already running</translation>
    </message>
</context>
<context>
    <name>kvx::KeyGrid</name>
    <message>
        <source>Код ключа TOUCH</source>
        <translation>TOUCH key code</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
</context>
<context>
    <name>kvx::LanguageMenu</name>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Системный</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>kvx::MainWindow</name>
    <message>
        <source>Программатор GSM/GPS контроллера KVX3180</source>
        <translation>KVX3180 GSM/GPS controller programmer</translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
    <message>
        <source>Установить стандартную конфигурацию</source>
        <translation>Set the standard configuration</translation>
    </message>
    <message>
        <source>Открыть файл конфигурации...</source>
        <translation>Open configuration file...</translation>
    </message>
    <message>
        <source>Открыть файл конфигурации</source>
        <translation>Open configuration file</translation>
    </message>
    <message>
        <source>Сохранить текущую конфигурацию в файл...</source>
        <translation>Save the current configuration to a file...</translation>
    </message>
    <message>
        <source>Сохранить текущую конфигурацию в файл</source>
        <translation>Save the current configuration to a file</translation>
    </message>
    <message>
        <source>Программировать</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Загрузить конфигурацию в контроллер</source>
        <translation>Load the configuration into the controller</translation>
    </message>
    <message>
        <source>Считать конфигурацию</source>
        <translation>Read configuration</translation>
    </message>
    <message>
        <source>Считать конфигурацию контроллера</source>
        <translation>Read the controller&apos;s configuration</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Сравнить конфигурацию</source>
        <translation>Compare configuration</translation>
    </message>
    <message>
        <source>Сравнить текущую конфигурацию с конфигурацией контроллера</source>
        <translation>Compare the current configuration with the controller&apos;s</translation>
    </message>
    <message>
        <source>Сравнить</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Показать IMEI</source>
        <translation>Show IMEI</translation>
    </message>
    <message>
        <source>Программировать изменения</source>
        <translation>Program changes</translation>
    </message>
    <message>
        <source>Загрузить в контроллер только изменённые данные</source>
        <translation>Load only the changed data into the controller</translation>
    </message>
    <message>
        <source>Резервные копии…</source>
        <translation>Backups…</translation>
    </message>
    <message>
        <source>Пакетное программирование…</source>
        <translation>Batch programming…</translation>
    </message>
    <message>
        <source>COM порт...</source>
        <translation>COM port...</translation>
    </message>
    <message>
        <source>Настройка COM порта</source>
        <translation>COM port settings</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Проверка системы…</source>
        <translation>System check…</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Закрыть          Alt+F4</source>
        <translation>Close          Alt+F4</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Контроллер</source>
        <translation>Controller</translation>
    </message>
</context>
<context>
    <name>kvx::OutputPageWidget</name>
    <message>
        <source>Сек.</source>
        <translation>Sec.</translation>
    </message>
</context>
<context>
    <name>kvx::PicturePage</name>
    <message>
        <source>GSM/GPS контроллер</source>
        <translation>GSM/GPS controller</translation>
    </message>
    <message>
        <source>Питание</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Тревога</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>COM порт</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Входы, реле, выходы, питание</source>
        <translation>Inputs, relays, outputs, power</translation>
    </message>
    <message>
        <source>+12 В</source>
        <translation>+12 V</translation>
    </message>
    <message>
        <source>Вход %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>Общий</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>аналоговый 0 ... 12 В</source>
        <translation>analogue 0 ... 12 V</translation>
    </message>
    <message>
        <source>нормально замкнутый</source>
        <translation>normally closed</translation>
    </message>
    <message>
        <source>нормально разомкнутый</source>
        <translation>normally open</translation>
    </message>
    <message>
        <source>с оконечным резистором</source>
        <translation>with end-of-line resistor</translation>
    </message>
    <message>
        <source>любой из датчиков выше</source>
        <translation>any of the sensors above</translation>
    </message>
    <message>
        <source>сигнал</source>
        <translation>signal</translation>
    </message>
    <message>
        <source>общий провод</source>
        <translation>common wire</translation>
    </message>
    <message>
        <source>Реле %1</source>
        <translation>Relay %1</translation>
    </message>
    <message>
        <source>НР</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>Общ.</source>
        <translation>Com.</translation>
    </message>
    <message>
        <source>НЗ</source>
        <translation>NC</translation>
    </message>
    <message>
        <source>до 30 В</source>
        <translation>up to 30 V</translation>
    </message>
    <message>
        <source>нагрузка</source>
        <translation>load</translation>
    </message>
    <message>
        <source>свободен (или нагрузка при выкл.)</source>
        <translation>free (or a load when off)</translation>
    </message>
    <message>
        <source>Выходы (открытый коллектор)</source>
        <translation>Outputs (open collector)</translation>
    </message>
    <message>
        <source>Выход %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>лампа, реле, сирена: не более 0,5 А</source>
        <translation>lamp, relay, siren: 0.5 A at most</translation>
    </message>
    <message>
        <source>GSM/GPS контроллер KVX3180</source>
        <translation>KVX3180 GSM/GPS controller</translation>
    </message>
    <message>
        <source>Клеммы подключения датчиков</source>
        <translation>Sensor terminals</translation>
    </message>
    <message>
        <source>Клеммы подключения внешней нагрузки к реле</source>
        <translation>Terminals for an external load on the relays</translation>
    </message>
</context>
<context>
    <name>kvx::PortDialog</name>
    <message>
        <source>, %1 мс</source>
        <translation>, %1 ms</translation>
    </message>
    <message>
        <source>Выбор COM порта</source>
        <translation>COM port selection</translation>
    </message>
    <message>
        <source>Найти контроллер</source>
        <translation>Find controller</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Поиск контроллера...</source>
        <translation>Searching for the controller...</translation>
    </message>
    <message>
        <source>Контроллер не найден (опрошено портов: %1)</source>
        <translation>Controller not found (ports polled: %1)</translation>
    </message>
</context>
<context>
    <name>kvx::PortErrorBox</name>
    <message>
        <source>Проверка системы…</source>
        <translation>System check…</translation>
    </message>
</context>
<context>
    <name>kvx::ProblemMessage</name>
    <message>
        <source>

Проверка системы: </source>
        <translation>

System check: </translation>
    </message>
</context>
<context>
    <name>kvx::ProgramApplication</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>kvx::SecretEdit</name>
    <message>
        <source>Показать пароль</source>
        <translation>Show password</translation>
    </message>
</context>
<context>
    <name>kvx::SheetActions</name>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Экспорт в PDF…</source>
        <translation>Export to PDF…</translation>
    </message>
    <message>
        <source>Экспорт в PDF</source>
        <translation>Export to PDF</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл: %1: %2</source>
        <translation>Cannot save the file: %1: %2</translation>
    </message>
</context>
<context>
    <name>kvx::SheetDialog</name>
    <message>
        <source>Показать пароли</source>
        <translation>Show passwords</translation>
    </message>
    <message>
        <source>Лист будет содержать пароли и PIN код: любой, кто его увидит, сможет управлять контроллером.</source>
        <translation>The sheet will hold the passwords and the PIN code: anyone who sees it can control the controller.</translation>
    </message>
    <message>
        <source>Объект:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Установщик:</source>
        <translation>Installer:</translation>
    </message>
</context>
<context>
    <name>kvx::StationDialog</name>
    <message>
        <source>Пакетное программирование</source>
        <translation>Batch programming</translation>
    </message>
    <message>
        <source>Порты</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Другой порт: имя или путь</source>
        <translation>Another port: name or path</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>без таблицы: всем контроллерам одно и то же</source>
        <translation>no table: the same for every controller</translation>
    </message>
    <message>
        <source>Таблица значений:</source>
        <translation>Value table:</translation>
    </message>
    <message>
        <source>Полностью</source>
        <translation>Everything</translation>
    </message>
    <message>
        <source>Только изменения</source>
        <translation>Changes only</translation>
    </message>
    <message>
        <source>Программировать:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Ждать следующий контроллер</source>
        <translation>Wait for the next controller</translation>
    </message>
    <message>
        <source>Журнал:</source>
        <translation>Log:</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Повторить неудачные</source>
        <translation>Retry failed</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Таблица значений</source>
        <translation>Value table</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Не отмечен ни один порт</source>
        <translation>No port is ticked</translation>
    </message>
    <message>
        <source>%1 и %2 — один и тот же порт</source>
        <translation>%1 and %2 are the same port</translation>
    </message>
    <message>
        <source>Не указан файл журнала</source>
        <translation>No log file is given</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Готово: %1     Ошибок: %2     Осталось строк: %3</source>
        <translation>Done: %1     Failed: %2     Rows left: %3</translation>
    </message>
</context>
<context>
    <name>kvx::SystemCheckDialog</name>
    <message>
        <source>Проверка системы</source>
        <translation>System check</translation>
    </message>
    <message>
        <source>Проверить снова</source>
        <translation>Check again</translation>
    </message>
</context>
<context>
    <name>kvx::TraceSwitch</name>
    <message>
        <source>Журнал обмена…</source>
        <translation>Exchange log…</translation>
    </message>
    <message>
        <source>Папка журнала была открыта другим пользователям; теперь она доступна только вам: </source>
        <translation>The log folder was open to other users; now only you can use it: </translation>
    </message>
    <message>
        <source>Невозможно открыть файл журнала </source>
        <translation>Cannot open the log file </translation>
    </message>
</context>
<context>
    <name>kvx::TransferDialog</name>
    <message>
        <source>Передача данных</source>
        <translation>Data transfer</translation>
    </message>
    <message>
        <source>Скопировать в буфер</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Страница</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>В контроллере</source>
        <translation>In the controller</translation>
    </message>
    <message>
        <source>В редакторе</source>
        <translation>In the editor</translation>
    </message>
</context>
<context>
    <name>kvx::WindowPanelView</name>
    <message>
        <source>Границы вокруг уровня, измеренного за последние 5 минут</source>
        <translation>Limits around the level measured over the last 5 minutes</translation>
    </message>
    <message>
        <source>Мало измерений: нужно не меньше %1 за последние 5 минут</source>
        <translation>Too few measurements: at least %1 are needed over the last 5 minutes</translation>
    </message>
</context>
</TS>
