<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation>, se abre en tu navegador</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>Acerca de Orvanel</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>Hecho con %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Icono de Orvanel</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>Tu configuración se guarda en %1.</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>Énfasis %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>Agregar</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Agregar a Favoritos</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>Nombre del favorito</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Guardarlo en</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>Volver al modo normal</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>Ejecutando como administrador</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>Alias de carpetas</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>Escribe /nombre en una vista o en el campo de ruta para ir a su carpeta. También sirve la etiqueta de una unidad, como /Backup.</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>Aún no tienes alias propios.</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>Tus alias</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>Quitar /%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>Buscar en las aplicaciones</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>Ninguna aplicación coincide.</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>Añadir a un archivo comprimido</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>Nombre del archivo comprimido</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Guardarlo en</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>Tipo de archivo comprimido</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>Solo los archivos zip y 7z lo admiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>Una casilla llena lo activa, una vacía lo quita y un guion deja cada elemento como está.</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>También todo lo que hay dentro de las carpetas</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Creado</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>Fechas, como 2026-11-01 14:30 (déjalas vacías para mantenerlas)</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Ahora</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>varios</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>Buscar un comando, una opción, una carpeta o una pestaña</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>Buscar cualquier cosa</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>De 1 a 100; de 85 a 95 las fotos se ven igual</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Tal cual</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>Convertir imágenes</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Ajustar dentro de</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>Convertirlas a</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Guardarlas en</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>píxeles; déjalo vacío para mantener el tamaño</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png (vacío: todos los archivos)</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>Llevar también</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>Flujos de datos alternativos (como el origen de una descarga)</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>Atributos (solo lectura, oculto...)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>Opciones de copia</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>Solo archivos llamados</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>Permisos (quién puede abrirlo o cambiarlo)</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>La fecha de creación de cada elemento</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>Cuando un elemento ya está allí</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  Puedes cambiar las barras de herramientas de arriba mientras esto está abierto.</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personalizar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>Tipos de archivo</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Métodos abreviados</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aspecto</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barras de herramientas</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>Revertir</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Varios valores</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Divisor entre los paneles</translation>
    </message>
</context>
<context>
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>Acceso rápido</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>En</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>Buscar duplicados en</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>Carpetas que comparar, separadas por ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Esta carpeta</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Buscar en la carpeta en la que estás</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Añadir el otro panel</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Buscar también en la carpeta del otro panel</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparar por</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>También subcarpetas</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>Nombres que omitir, como .git; node_modules</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>Seleccionar copias</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>Seleccionar todas las copias menos una de cada grupo, según una regla</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>Eliminar seleccionadas…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>Enviar las copias seleccionadas a la Papelera de reciclaje</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>Buscar duplicados</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>Barra de favoritos</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>Aquí van los favoritos. Presiona Ctrl+D para agregar la carpeta actual.</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>Agregar la carpeta actual a Favoritos (Ctrl+D)</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> elemento</translation>
    </message>
    <message>
        <source> items</source>
        <translation> elementos</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, modificado %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, orden ascendente</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, orden descendente</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, clave de orden %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Siempre en este dispositivo</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>Cerrar %1 aquí</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Etiqueta: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Modificado: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nuevo nombre</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>En este dispositivo</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>Solo en línea</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>Abrir %1 aquí</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamaño: %1</translation>
    </message>
</context>
<context>
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>Agregar un comando…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Eliminar grupo</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>Buscar un tipo de archivo</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>Busca un tipo: jpg, o imagen</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>Grupos y tipos</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>En su menú contextual, arriba del todo:</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>Nuevo grupo…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>Aún no hay nada tuyo.</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>Restaurar los grupos que vienen con Orvanel; tus entradas de menú se quedan</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>Grupos estándar</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>Mayúsculas, acentos y palabras completas</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Cómo</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>Quitar esta línea</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>Qué comprobar</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>Agregar una línea</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>Todas o cualquiera</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>Conservar los elementos que pasan</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>Nombre para guardarlo</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>Aún no hay líneas: todo pasa. Agrega una línea para empezar.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>Filtros guardados</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>Seleccionar coincidencias</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>Selecciona lo que pasa en la carpeta actual, para comprobar el filtro</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>Buscar en la carpeta</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Ir</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>Ir a la ruta</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf, o parte de un nombre</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>Cómo se lee el nombre</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Ejemplos</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>Nombres que se buscan a menudo</translation>
    </message>
    <message>
        <source>In</source>
        <translation>En</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Buscar en</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>Carpetas donde buscar, separadas por ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Esta carpeta</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Buscar en la carpeta en la que estás</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Añadir el otro panel</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Buscar también en la carpeta del otro panel</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>Texto dentro</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>Palabras del archivo (más lento)</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>Cómo se lee el texto</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Distinguir mayúsculas</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>Ignorar acentos</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>Coincidencia parcial</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>Qué fecha</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Cuándo</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>Tamaño desde</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>Tamaño hasta</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>Nombres que omitir, como node_modules; *.tmp</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>Omitir carpetas</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>Carpetas que omitir, separadas por ;</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>Guardar esta configuración o usar una guardada</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>Solo en los resultados</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>También subcarpetas</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>Dentro de archivos comprimidos</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>Usar un filtro en su lugar</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>Editar filtro…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>Carpetas que coincidan con un patrón, todos los archivos zip, carpetas de red, resultados de Buscar</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>Olvidar el formato guardado para esta carpeta</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Agrupación</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>Mantener estos ajustes en esta pestaña hasta que salgas de la carpeta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>Guardar como predeterminado</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>Guardar para esta carpeta</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>Guardar para…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>Usar este formato en todas las carpetas que no tengan uno propio</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>Al guardar para esta carpeta, usarlo también en sus subcarpetas</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>Todas las columnas</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>Buscar una columna</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>Columnas visibles</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>Visibles, desde la izquierda</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>Todos los archivos. Ejemplo: *.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>Ocultar los archivos y carpetas que coincidan</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>Nada. Ejemplo: *.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>Mostrar elementos ocultos y del sistema</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>Mostrar solo los archivos que coincidan</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>Agrupar por</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>Los grupos se ven en todas las vistas menos en Lista. Haz clic en el encabezado de un grupo para contraerlo.</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>Orden de los grupos</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>Después de los archivos</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>Antes de los archivos</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>Mezcladas con los archivos</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Orden inverso</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Ordenar por</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Tamaño de miniatura</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>Tamaño de miniatura: %1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vista</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>Cerrar el registro FTP</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>Registro FTP</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>Líneas del registro FTP</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Más recientes primero</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>Aún no hay nada: abre un servidor y aquí verás lo que se le pide.</translation>
    </message>
</context>
<context>
    <name>GroupTypesEditor</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Types in the group</source>
        <translation>Tipos del grupo</translation>
    </message>
    <message>
        <source>jpg; png; gif</source>
        <translation>jpg; png; gif</translation>
    </message>
</context>
<context>
    <name>HotkeyCommandRow</name>
    <message>
        <source>Keys of %1</source>
        <translation>Teclas de %1</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>Método abreviado %1, %2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>Asignar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>Haz clic y luego presiona las teclas</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Ctrl+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Buscar un comando</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>Buscar las teclas de un comando</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>Aún no tiene teclas tuyas.</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>Presiona las teclas</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>Presiona las teclas…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>Quitar las teclas escritas y el mensaje</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>Usarlas de todos modos</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>Dónde funcionan</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>Incluir este</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>Información emergente</translation>
    </message>
</context>
<context>
    <name>LookPage</name>
    <message>
        <source>#9a4f00</source>
        <translation>#9a4f00</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Énfasis</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>Color de énfasis</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Colores</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compactas</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>Como el escritorio</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>Claro u oscuro</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>Color de los paneles</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>Paneles</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>Volver al aspecto estándar</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>Amplias</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Filas</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>Guardar como tema…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>Fuente del escritorio (estándar)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>El aspecto ahora (cambia mientras eliges)</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>La del tema</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Temas</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Letra</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>Tamaño de letra</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Barra de menús</translation>
    </message>
</context>
<context>
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copiar todo</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>Metadatos</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>Metadatos de %1</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>Metadatos: %1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Leyendo…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>En %1</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nombre de la carpeta</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>Una carpeta por línea. Ctrl+Intro las crea.</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 o / crea carpetas dentro de carpetas, | crea carpetas una al lado de otra, &lt;1-12&gt; cuenta.</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>Varias carpetas, una por línea</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>Después de crearla</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>Nombres de carpeta, uno por línea</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>Flecha izquierda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Flecha derecha</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Girar a la izquierda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Girar a la derecha</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F ajusta, 1 es tamaño real, + y - hacen zoom</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Detener presentación</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Presentación</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11; Esc para salir</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Imagen de %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>Copia de seguridad…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>Todas las opciones como venían</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>Recuperar todo de una copia de seguridad la próxima vez que se inicie Orvanel</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>Devolver las opciones de esta página a como venían</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>Restablecer todo</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>Restablecer esta página</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurar…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>Guardar toda tu configuración, barras de herramientas, métodos abreviados, temas, favoritos y formatos en un archivo</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Buscar en la configuración</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Secciones</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>Nada de aquí coincide con la búsqueda.</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>Restaurar %1</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>Devolver esta opción a como venía</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>No volver a sugerirlo</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>No, gracias</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>No, gracias, no volver a sugerirlo: %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Imagen de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Texto de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Vista previa del documento %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Divisor sobre el panel de vista previa</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Divisor junto al panel de vista previa</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>Abrir en el visor de imágenes</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Cerrar el panel (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Acoplar el panel a la derecha</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Acoplar el panel abajo</translation>
    </message>
</context>
<context>
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>Leyendo…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Flechas: desplazarse · + y −: zoom · RePág y AvPág: archivo anterior y siguiente · Espacio o Esc: cerrar</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Flechas: desplazarse · RePág y AvPág: archivo anterior y siguiente · Espacio o Esc: cerrar</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>RePág y AvPág: archivo anterior y siguiente · Espacio o Esc: cerrar</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>Vistazo al documento %1</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>Vistazo a la imagen %1</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>Vistazo al texto de %1</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>Vistazo rápido</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>Abrir en el visor de imágenes</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> estrella</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> estrellas</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>Comodines</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>Buscar y reemplazar</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expresión regular</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>Buscar y reemplazar con regex</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preajustes</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>Guarda los ajustes que usas a menudo y elígelos aquí.</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>Grupo / nombre</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>Guardar todos los preajustes en un archivo</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>Añadir los preajustes guardados en un archivo</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>Nombre anterior (* y ? coinciden con todo)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>Nombre anterior (expresión regular)</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>Buscar (expresión regular)</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>Nombre nuevo (* y ? devuelven lo que coincidió)</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Reemplazar por</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>Nombre nuevo (%1 devuelve el grupo 1)</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Códigos</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>Insertar un número, una fecha, el nombre de la carpeta o datos de una foto o canción</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Coincidir mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>No tocar las extensiones</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>Numerar los nombres que choquen</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>También los que no coinciden</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>También todo lo que hay dentro de las carpetas</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>Llevar también los archivos del mismo nombre</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Mayúsculas</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>Numerar desde</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>step</source>
        <translation>paso</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Paso</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>dígitos</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>Dígitos</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>Ocultar los que no cambian</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>Haz doble clic en un nombre nuevo para escribirlo tú mismo.</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>Copiar nombres</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>Copiar los nombres anteriores, uno por línea</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>Pegar nombres</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>Usar nombres del portapapeles, uno por línea, en este orden</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>Los últimos 10 cambios de nombre</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>Deshacer el cambio de nombre recién aplicado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>Cambiar el nombre y mantener esto abierto</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Nombres nuevos</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Agregar a favoritos</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>Cambiar el nombre de %1</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  (escrito)</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>Eliminar este filtro guardado</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>Buscar en esta carpeta</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>Nombre o parte de él; Intro busca</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>Buscar en esta carpeta</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>Ocultar %1</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>Mover %1 a la izquierda</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>Mover %1 a la derecha</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>Una pestaña nueva</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>Una segunda carpeta junto a esta, o volver a una</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>Busca cualquier comando, ajuste, carpeta o pestaña escribiendo</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>Buscar cualquier cosa (Ctrl+Mayús+P) &gt; Empieza aquí vuelve a mostrar esto.</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>Cinco teclas que conviene saber</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>¿Cómo quieres que se vea Orvanel? Puedes cambiarlo cuando quieras.</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>Una carpeta a la vez y una barra de herramientas corta. Presiona F6 cuando quieras una segunda carpeta al lado.</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>Cambia el nombre del elemento; Mayús+F2 cambia el de muchos a la vez</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Sencillo</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>Empieza aquí</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>Dos carpetas</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>Dos carpetas una al lado de la otra, para copiar y mover de una a otra, y la barra de herramientas completa.</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>Deshace la última copia, movimiento, cambio de nombre o eliminación</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>Carpeta izquierda</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Intercambiar</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>Intercambiar las dos carpetas</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>Carpeta derecha</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>Usar los dos paneles</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>Izquierda y derecha desde las carpetas en pantalla</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparar por</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Subcarpetas</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>Eliminar lo que solo está a la derecha</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>Ignorar diferencias de 1 hora</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>Ignorar segundos</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>Comparar solo los archivos que pasan un filtro</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>Nombres que omitir en ambos lados, como .git; *.tmp (re: para una expresión regular)</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>Eliminar primero</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>Guardar estas carpetas y ajustes o usar unos guardados</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Comparando…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>Elige dos carpetas y presiona Comparar. Nada cambia hasta que presiones Sincronizar.</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>Las dos carpetas ya coinciden.</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>Opciones cambiadas: compara de nuevo antes de sincronizar.</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>Ocultar los elementos iguales</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>Incluir %1</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>Cambiar de pestaña</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>Pestañas, las más recientes primero. Suelte Ctrl para cambiar.</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>, bloqueada</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>Tema %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplicados</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Cerrar el panel</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destino</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 ocultos</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>Filtrado</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Tamaño de miniatura</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>Ajustar cada miniatura dentro de su cuadro</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>Recortar las miniaturas para que llenen su cuadro</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>Mostrar la carpeta actual en el árbol</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>Contraer todas las ramas</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>Qué muestra el árbol</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>Ocultar el árbol (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>Divisor junto al árbol de carpetas</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>expandido</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>contraído</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1, %2 por ciento, error</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1, %2 por ciento, en pausa</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1, %2 por ciento</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>Tareas</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>, la siguiente</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>Ejecutar esta tarea antes</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>Iniciar ahora</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>Ejecutar esta tarea ahora, junto a la que está en curso</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>No ejecutar esta tarea</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>Ocultar; la barra de tareas lo sigue mostrando</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>Detener esta tarea; lo hecho se conserva</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>Detener todo</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
</context>
<context>
    <name>PromptDialog</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ConflictDialog</name>
    <message>
        <source>They have the same size and date.</source>
        <translation>Tienen el mismo tamaño y la misma fecha.</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>Conservar ambos, con este nombre para el nuevo</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nombre nuevo</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>Hacer lo mismo con el resto de esta tarea</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Detener la tarea; lo hecho se conserva</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>Renombrar el existente</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>Dar un nombre nuevo al elemento existente y luego copiar</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>Omitir los idénticos</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>Omitir los elementos con el mismo tamaño y fecha; preguntar por los demás</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>Dejar este</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>Conservar el más reciente</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>Añadir el resto a la copia existente</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Conservar ambos</translation>
    </message>
</context>
<context>
    <name>FailureDialog</name>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Detener la tarea; lo hecho se conserva</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>Dejar fuera este y seguir</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Omitir todos</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>Dejar fuera este y cualquier otro elemento de esta tarea que falle</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>Añadir a esta barra</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Comando %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>Arrastra un comando a cualquier barra, o a un botón de menú para añadirlo al menú.</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>Antes en la barra</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Buscar un comando</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>Después en la barra</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>Botón de menú…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nueva…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>En esta barra</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>Dejar la barra principal como venía</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Cambiar nombre…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>Espacio que empuja lo que sigue al extremo</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barras de herramientas</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>Elemento de la barra %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>Mostrar %1</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>Barra de herramientas %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>Elemento de menú %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>Deshacer y registro de archivos</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>Registro de archivos</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>Marque las acciones que quiere deshacer. Se deshacen de la más reciente a la más antigua.</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>Todavía no hay nada que se pueda deshacer.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>Buscar en el registro de archivos</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Guardar como CSV…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>Deshacer %1 acciones</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>Deshacer %1 acción</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>Filtrar el registro</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>Parte de una ruta, o copy, move, recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>Nada del registro coincide.</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>Sitios FTP y SFTP</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Servidores</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Nuevo sitio</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>Conexión rápida</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sitio</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>Guardar como sitio</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Nombre del sitio</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>En la carpeta</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>Carpeta </translation>
    </message>
    <message>
        <source>Site </source>
        <translation>Sitio </translation>
    </message>
</context>
<context>
    <name>SiteForm</name>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>Tipo de servidor</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anónimo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>Archivo de clave</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Nombre de usuario</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>Contraseña (guardada)</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>Guardada en el llavero del escritorio</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>Si la dejas vacía, se pide al conectar</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>Olvidarla</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>Guardarla en el llavero del escritorio</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>Una clave privada de OpenSSH</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Examinar…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Abrir la carpeta</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>Carpeta que abrir</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/ (la raíz)</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>Modo pasivo (desactívalo solo si el servidor lo pide)</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>Atrás (Alt+Left). Haz clic derecho para ver el historial</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>Adelante (Alt+Right). Haz clic derecho para ver el historial</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>Subir un nivel (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>Actualizar (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>Carpetas recientes</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>Escribe la ruta de una carpeta, o %VARIABLE%</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>Carpetas superiores</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>Carpetas en %1</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1, bloqueada</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Cerrar pestaña</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>Nueva pestaña</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>Barra de herramientas %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>Más botones: los que no caben en esta ventana tan estrecha</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>Deshacer %1</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1, %2, %3 a %4, %5</translation>
    </message>
    <message>
        <source>%1, %2, %3, %4</source>
        <translation>%1, %2, %3, %4</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Filter</source>
        <translation>Filtrar</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>Filtra por nombre. * y ? coinciden con cualquier texto</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>Patrones usados antes (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>Mostrar u ocultar carpetas</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>Mostrar u ocultar archivos</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Tipos</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>Mostrar solo algunos tipos de archivo (Mayús+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>Opciones de filtro: expresiones regulares, cualquiera de las palabras, nombres completos, acentos</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Mostrar todo</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>Dejar de lado todos los filtros por ahora, también los elementos ocultos</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>Borrar el filtro (Esc)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>No disponible ahora</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>No disponible ahora</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>Buscando una versión más reciente</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>Ver las novedades</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Actualizar ahora</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>Un comando</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>Un programa</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Argumentos</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Examinar…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>Comando que ejecuta</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icono</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>Ejecuta</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>Información sobre herramientas</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>Lo que hace; se muestra al dejar el puntero encima</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit, o la ruta completa</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} el elemento con el foco, {{files}} todos los elegidos, {{folder}}, {{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>Elige un comando para cambiarlo o crea uno nuevo. Tus comandos pueden ir en cualquier barra, desde la página Barras de herramientas.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>Aún no hay: Nuevo crea uno.</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>Tus comandos</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>Tu comando %1</translation>
    </message>
</context>
</TS>
