#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Fills the English of i18n/kvx3180_en.ts from the table below, after lupdate has brought in new
# texts: a text with no English here is left unfinished, so the window tests name it.
#   python3 i18n/fill_en.py i18n/kvx3180_en.ts
import sys
import xml.etree.ElementTree as ET

ENGLISH = {
    'О программе': 'About',
    'Программатор GSM/GPS контроллера KVX3180 - G': 'KVX3180 GSM/GPS controller programmer - G',
    'Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)': 'Version 1.7.1   FW: G.02.06/04.06 (GPS Reg)',
    'При переходе в реж. ОХРАНА ': 'On switching to ARMED mode ',
    'Резервные копии': 'Backups',
    'Дата': 'Date',
    'Прошивка': 'Firmware',
    'Открыть': 'Open',
    'Закрыть': 'Close',
    ' Текущее время и дата ': ' Current time and date ',
    'Установить': 'Set',
    'Синхро.': 'Sync',
    'По часам контроллера': "By the controller's clock",
    'По часам компьютера': "By the computer's clock",
    'Невозможно сохранить файл': 'Cannot save the file',
    'Сохранение конфигурации': 'Save configuration',
    'Открытие файла конфигурации': 'Open configuration file',
    'Неизвестный формат файла': 'Unknown file format',
    'Невозможно открыть файл': 'Cannot open the file',
    'В папке резервных копий файл не сохраняется, выберите другую папку':
        'Files are not saved in the backups folder, choose another folder',
    'Файл уже существует, заменить?': 'The file already exists. Replace it?',
    'Приоритет': 'Transport',
    'транспорта': 'priority',
    'Во время автотрекинга передавать:\nСерый - текущую координату\nЧерный - предысторию включая текущую координату':
        'During auto-tracking send:\nGrey - the current position\nBlack - the history including the current position',
    ' Передавать сообщения от следующих источников ': ' Send messages from these sources ',
    'Опрос контроллера не остановился, повторите операцию':
        'The controller polling did not stop, try the operation again',
    'Файлы конфигурации (*.cnt)': 'Configuration files (*.cnt)',
    'Сохранить изменения в файле?': 'Save the changes to the file?',
    'Да': 'Yes',
    'Нет': 'No',
    'Отмена': 'Cancel',
    '. Программировать без резервной копии?': '. Program without a backup?',
    'Установить PIN-код и попытаться зарегистрироваться в сети':
        'Set the PIN code and try to register in the network',
    'Регистратор включен': 'Logger on',
    'Справка': 'Help',
    'Верхняя граница': 'Upper limit',
    'Текущее значение': 'Current value',
    'Нижняя граница': 'Lower limit',
    'Установить по измерению': 'Set from measurement',
    'Программа уже запущена': 'The program is already running',
    'Код ключа TOUCH': 'TOUCH key code',
    'Имя пользователя': 'User name',
    'Язык': 'Language',
    'Системный': 'System',
    'Программатор GSM/GPS контроллера KVX3180': 'KVX3180 GSM/GPS controller programmer',
    'Журнал обмена': 'Exchange log',
    'Установить стандартную конфигурацию': 'Set the standard configuration',
    'Открыть файл конфигурации...': 'Open configuration file...',
    'Открыть файл конфигурации': 'Open configuration file',
    'Сохранить текущую конфигурацию в файл...': 'Save the current configuration to a file...',
    'Сохранить текущую конфигурацию в файл': 'Save the current configuration to a file',
    'Программировать': 'Program',
    'Загрузить конфигурацию в контроллер': 'Load the configuration into the controller',
    'Считать конфигурацию': 'Read configuration',
    'Считать конфигурацию контроллера': "Read the controller's configuration",
    'Считать': 'Read',
    'Сравнить конфигурацию': 'Compare configuration',
    'Сравнить текущую конфигурацию с конфигурацией контроллера':
        "Compare the current configuration with the controller's",
    'Сравнить': 'Compare',
    'Показать IMEI': 'Show IMEI',
    'Программировать изменения': 'Program changes',
    'Загрузить в контроллер только изменённые данные': 'Load only the changed data into the controller',
    'Резервные копии…': 'Backups…',
    'Пакетное программирование…': 'Batch programming…',
    'COM порт...': 'COM port...',
    'Настройка COM порта': 'COM port settings',
    'О программе...': 'About...',
    'Проверка системы…': 'System check…',
    'Закрыть          Alt+F4': 'Close          Alt+F4',
    'Файл': 'File',
    'Настройка': 'Settings',
    'Контроллер': 'Controller',
    'Сек.': 'Sec.',
    'GSM/GPS контроллер': 'GSM/GPS controller',
    'Питание': 'Power',
    'Тревога': 'Alarm',
    'COM порт': 'COM port',
    'Входы, реле, выходы, питание': 'Inputs, relays, outputs, power',
    '+12 В': '+12 V',
    'Вход %1': 'Input %1',
    'Общий': 'Common',
    'Датчик': 'Sensor',
    'аналоговый 0 ... 12 В': 'analogue 0 ... 12 V',
    'нормально замкнутый': 'normally closed',
    'нормально разомкнутый': 'normally open',
    'с оконечным резистором': 'with end-of-line resistor',
    'любой из датчиков выше': 'any of the sensors above',
    'сигнал': 'signal',
    'общий провод': 'common wire',
    'Реле %1': 'Relay %1',
    'НР': 'NO',
    'Общ.': 'Com.',
    'НЗ': 'NC',
    'до 30 В': 'up to 30 V',
    'нагрузка': 'load',
    'свободен (или нагрузка при выкл.)': 'free (or a load when off)',
    'Выходы (открытый коллектор)': 'Outputs (open collector)',
    'Выход %1': 'Output %1',
    'лампа, реле, сирена: не более 0,5 А': 'lamp, relay, siren: 0.5 A at most',
    'GSM/GPS контроллер KVX3180': 'KVX3180 GSM/GPS controller',
    'Клеммы подключения датчиков': 'Sensor terminals',
    'Клеммы подключения внешней нагрузки к реле': 'Terminals for an external load on the relays',
    ', %1 мс': ', %1 ms',
    'Выбор COM порта': 'COM port selection',
    'Найти контроллер': 'Find controller',
    'Поиск контроллера...': 'Searching for the controller...',
    'Контроллер не найден (опрошено портов: %1)': 'Controller not found (ports polled: %1)',
    '\n\nПроверка системы: ': '\n\nSystem check: ',
    'Неизвестная ошибка': 'Unknown error',
    'Показать пароль': 'Show password',
    'Печать…': 'Print…',
    'Экспорт в PDF…': 'Export to PDF…',
    'Экспорт в PDF': 'Export to PDF',
    'Печать': 'Print',
    'Невозможно сохранить файл: %1: %2': 'Cannot save the file: %1: %2',
    'Показать пароли': 'Show passwords',
    'Лист будет содержать пароли и PIN код: любой, кто его увидит, сможет управлять контроллером.':
        'The sheet will hold the passwords and the PIN code: anyone who sees it can control the controller.',
    'Объект:': 'Site:',
    'Установщик:': 'Installer:',
    'Пакетное программирование': 'Batch programming',
    'Порты': 'Ports',
    'Другой порт: имя или путь': 'Another port: name or path',
    'Добавить': 'Add',
    'без таблицы: всем контроллерам одно и то же': 'no table: the same for every controller',
    'Таблица значений:': 'Value table:',
    'Полностью': 'Everything',
    'Только изменения': 'Changes only',
    'Программировать:': 'Program:',
    'Ждать следующий контроллер': 'Wait for the next controller',
    'Журнал:': 'Log:',
    'Старт': 'Start',
    'Стоп': 'Stop',
    'Повторить неудачные': 'Retry failed',
    'Порт': 'Port',
    'Строка': 'Row',
    'Ход': 'Progress',
    'Шаг': 'Step',
    'Время': 'Time',
    'Таблица значений': 'Value table',
    'Таблицы CSV (*.csv);;Все файлы (*)': 'CSV tables (*.csv);;All files (*)',
    'Журнал': 'Log',
    'Не отмечен ни один порт': 'No port is ticked',
    '%1 и %2 — один и тот же порт': '%1 and %2 are the same port',
    'Не указан файл журнала': 'No log file is given',
    '%1 с': '%1 s',
    'Готово: %1     Ошибок: %2     Осталось строк: %3': 'Done: %1     Failed: %2     Rows left: %3',
    'Проверка системы': 'System check',
    'Проверить снова': 'Check again',
    'Журнал обмена…': 'Exchange log…',
    'Папка журнала была открыта другим пользователям; теперь она доступна только вам: ':
        'The log folder was open to other users; now only you can use it: ',
    'Невозможно открыть файл журнала ': 'Cannot open the log file ',
    'Передача данных': 'Data transfer',
    'Скопировать в буфер': 'Copy to clipboard',
    'Страница': 'Page',
    'Поле': 'Field',
    'В контроллере': 'In the controller',
    'В редакторе': 'In the editor',
    'Границы вокруг уровня, измеренного за последние 5 минут':
        'Limits around the level measured over the last 5 minutes',
    'Мало измерений: нужно не меньше %1 за последние 5 минут':
        'Too few measurements: at least %1 are needed over the last 5 minutes',
}


def main(path):
    tree = ET.parse(path)
    missing = []
    for message in tree.iter('message'):
        source = message.find('source').text
        translation = message.find('translation')
        english = ENGLISH.get(source)
        if english is None:
            missing.append(source)
            continue
        translation.text = english
        translation.attrib.pop('type', None)
    # Written as lupdate writes it (apostrophes escaped), so its next run changes nothing.
    body = ET.tostring(tree.getroot(), encoding='unicode').replace("'", '&apos;')
    with open(path, 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + '\n')
    for source in missing:
        print('no English for %r' % source, file=sys.stderr)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
